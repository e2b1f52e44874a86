#pragma once
/// Writes mono 16-bit PCM WAV files.
#include <string>
#include <vector>

namespace tools::sounds {

class WavWriter {
public:
    /// Samples in -1..1 (clamped); false with a message when the file cannot be written.
    static bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate,
                      std::string& error);
};

} // namespace tools::sounds
