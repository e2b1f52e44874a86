/*
 * Builds the whole WAV image in memory, a 44-byte header followed by the samples, and writes it
 * out in one call. The two helpers append integers low byte first, as RIFF requires, whatever the
 * byte order of the host.
 */
#include "tools/sounds/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace tools::sounds {
namespace {

void Put16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

} // namespace

bool WavWriter::Write(const std::string& path, const std::vector<float>& samples, int sampleRate,
                      std::string& error) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out the tag and this field itself: 44 - 8 = 36, plus the data.
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    Put32(bytes, 16); // format chunk size
    Put16(bytes, 1);  // PCM
    Put16(bytes, 1);  // mono
    Put32(bytes, uint32_t(sampleRate));
    Put32(bytes, uint32_t(sampleRate) * 2); // bytes per second
    Put16(bytes, 2);                        // block align
    Put16(bytes, 16);                       // bits per sample
    bytes += "data";
    Put32(bytes, dataBytes);
    for (float s : samples) {
        // Clamped before scaling, because a larger value would not fit 16 bits; 1 becomes 32767
        // and -1 becomes -32767.
        auto v = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(bytes, uint16_t(v));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open also shows up here, since the stream stays in its failed state through the
    // write.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace tools::sounds
