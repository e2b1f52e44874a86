#pragma once
/// Randomness: the game's one shared, seedable, injectable generator and separate streams for engine
/// internals.
#include "engine/base/LegacyRandom.h"

#include <cstdint>
#include <functional>

namespace eng {

/// A small seedable generator (xoshiro128**). Not thread-safe; each stream of draws owns one.
class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextUInt32();

    /// [a, b); a when b <= a.
    int Range(int a, int b);
    /// [a, b]; a when b < a.
    int RangeInclusive(int a, int b);
    /// [a, b], both ends included.
    float Range(float a, float b);
    /// [0, 1], both ends included.
    float Value();

private:
    uint32_t _state[4];
};

/// Engine-internal streams: drawing from them never moves the game's sequence.
enum class RandomStream { Particles, Guid };

/// The game's generator. Game code draws only through here, so one seed replays a session's draws.
class Random {
public:
    /// [a, b); a when b <= a.
    static int Range(int a, int b);
    /// [a, b]; a when b < a.
    static int RangeInclusive(int a, int b);
    /// [a, b], both ends included.
    static float Range(float a, float b);
    /// [0, 1], both ends included.
    static float Value();

    /// Restarts the game's sequence from a seed (and drops an injected source).
    static void Seed(int64_t seed);
    /// Replaces the source of 32-bit draws (tests script exact draws); nullptr returns to the seeded
    /// generator.
    static void SetSource(std::function<uint32_t()> source);

    /// An engine-internal stream, seeded from the system at start. Main thread only, except the Guid stream,
    /// which only the GUID generator uses (under its own lock).
    static RandomGenerator& Internal(RandomStream stream);
};

} // namespace eng
