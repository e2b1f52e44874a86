/*
 * Turns 16 bytes into version-4 GUID text, taking them from an injected source or, without one,
 * from the GUID random stream. One process-wide state holds the source and the mutex that guards
 * both. NewText gathers bytes under that lock and formats them after releasing it.
 */
#include "engine/base/Guid.h"

#include "engine/base/Random.h"

#include <mutex>

namespace eng {
namespace {

struct GuidState {
    std::mutex mutex;
    std::function<Guid::Bytes()> source;
};

GuidState& State() {
    static GuidState state;
    return state;
}

} // namespace

std::string Guid::Format(const Bytes& bytes) {
    static constexpr char HEX[] = "0123456789abcdef";
    Bytes b = bytes;
    // Byte 6 gets the version and byte 8 the variant: 0xFF becomes 0x4F and 0xBF.
    b[6] = uint8_t((b[6] & 0x0F) | 0x40);
    b[8] = uint8_t((b[8] & 0x3F) | 0x80);
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += HEX[b[i] >> 4];
        text += HEX[b[i] & 15];
    }
    return text;
}

std::string Guid::NewText() {
    Bytes bytes;
    {
        GuidState& s = State();
        std::lock_guard lock(s.mutex);
        // The source runs under the lock, so it must not call NewText, Seed or SetSource.
        if (s.source) {
            bytes = s.source();
        } else {
            RandomGenerator& stream = Random::Internal(RandomStream::Guid);
            for (size_t i = 0; i < bytes.size(); i += 4) {
                // Low byte first on any machine: 0x04030201 gives 1, 2, 3, 4.
                uint32_t draw = stream.NextUInt32();
                for (size_t k = 0; k < 4; ++k)
                    bytes[i + k] = uint8_t(draw >> (8 * k));
            }
        }
    }
    return Format(bytes);
}

void Guid::Seed(uint64_t seed) {
    std::lock_guard lock(State().mutex);
    State().source = nullptr;
    Random::Internal(RandomStream::Guid).Seed(seed);
}

void Guid::SetSource(std::function<Bytes()> source) {
    std::lock_guard lock(State().mutex);
    State().source = std::move(source);
}

} // namespace eng
