#pragma once
/// Random GUID text ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower case) for ids such as analytics sessions.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

/// Draws from the engine's own GUID stream, never from the game's generator. Thread-safe.
class Guid {
public:
    using Bytes = std::array<uint8_t, 16>;

    /// A fresh version-4 GUID as 36 characters.
    static std::string NewText();
    /// The text of 16 bytes in order, with the version-4 and variant bits set.
    static std::string Format(const Bytes& bytes);

    /// Restarts the GUID stream from a seed (tests get repeatable ids); drops an injected source.
    static void Seed(uint64_t seed);
    /// Replaces where the 16 bytes come from; nullptr returns to the GUID stream.
    static void SetSource(std::function<Bytes()> source);
};

} // namespace eng
