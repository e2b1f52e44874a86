/*
 * Produces random numbers in two steps: a 32-bit draw, then a mapping to the wanted range.
 * RandomGenerator draws from its own four-word state and takes no lock. The Random functions share
 * one game generator behind a mutex, whose draws a scripted source can replace. Both use the same
 * mappings, so equal draws give equal results.
 */
#include "engine/base/Random.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace eng {
namespace {

// Advances x by reference, so repeated calls with the same variable give a sequence.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 31; at 0 the right shift would be by the full width, which is undefined.
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t SystemSeed() {
    std::random_device device;
    return (uint64_t(device()) << 32) ^ device();
}

// The mappings below take exactly one 32-bit draw each, so scripted sources line up with calls.
int MapRange(uint32_t draw, int a, int b) {
    // An empty range gives a, though the caller has already spent its draw.
    if (b <= a) return a;
    // b is exclusive. Widening to 64 bits avoids overflow in b - a, and the product's top half
    // scales the draw: 0x80000000 over 0..10 gives 5.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t((uint64_t(draw) * span) >> 32));
}

int MapRangeInclusive(uint32_t draw, int a, int b) {
    if (b < a) return a;
    // The + 1 makes b reachable: for 1 to 6 the largest draw gives 5, plus 1 is 6.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
    return int(int64_t(a) + int64_t((uint64_t(draw) * span) >> 32));
}

float MapValue(uint32_t draw) {
    // Dividing by the largest draw makes exactly 1 possible as well as 0.
    return float(double(draw) / 4294967295.0);
}

float MapRange(uint32_t draw, float a, float b) {
    float v = a + (b - a) * MapValue(draw);
    // Rounding could step past an end; min and max also allow a greater than b.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

struct GameRandom {
    std::mutex mutex;
    RandomGenerator generator{SystemSeed()};
    std::function<uint32_t()> source;

    // Call with the mutex held. The source runs under that lock, so it must not call Random's
    // drawing functions.
    uint32_t Draw() { return source ? source() : generator.NextUInt32(); }
};

GameRandom& Game() {
    static GameRandom game;
    return game;
}

} // namespace

void RandomGenerator::Seed(uint64_t seed) {
    uint64_t x = seed;
    // The two outputs always differ, so the state cannot be all zero, from which the generator
    // would never move.
    uint64_t a = SplitMix64(x), b = SplitMix64(x);
    _state[0] = uint32_t(a);
    _state[1] = uint32_t(a >> 32);
    _state[2] = uint32_t(b);
    _state[3] = uint32_t(b >> 32);
}

uint32_t RandomGenerator::NextUInt32() {
    uint32_t result = Rotl(_state[1] * 5, 7) * 9;
    // Taken before _state[1] changes below; the order of these updates defines the sequence.
    uint32_t t = _state[1] << 9;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 11);
    return result;
}

int RandomGenerator::Range(int a, int b) {
    return MapRange(NextUInt32(), a, b);
}
int RandomGenerator::RangeInclusive(int a, int b) {
    return MapRangeInclusive(NextUInt32(), a, b);
}
float RandomGenerator::Range(float a, float b) {
    return MapRange(NextUInt32(), a, b);
}
float RandomGenerator::Value() {
    return MapValue(NextUInt32());
}

int Random::Range(int a, int b) {
    std::lock_guard lock(Game().mutex);
    return MapRange(Game().Draw(), a, b);
}

int Random::RangeInclusive(int a, int b) {
    std::lock_guard lock(Game().mutex);
    return MapRangeInclusive(Game().Draw(), a, b);
}

float Random::Range(float a, float b) {
    std::lock_guard lock(Game().mutex);
    return MapRange(Game().Draw(), a, b);
}

float Random::Value() {
    std::lock_guard lock(Game().mutex);
    return MapValue(Game().Draw());
}

void Random::Seed(int64_t seed) {
    std::lock_guard lock(Game().mutex);
    // Drops a scripted source, which would otherwise hide the new seed.
    Game().source = nullptr;
    Game().generator.Seed(uint64_t(seed));
}

void Random::SetSource(std::function<uint32_t()> source) {
    std::lock_guard lock(Game().mutex);
    // An empty function returns to the generator, which resumes where it stopped.
    Game().source = std::move(source);
}

// Separate generators keep these draws from shifting the game sequence, and Random::Seed does not
// affect them. No lock is taken, so callers must not share a stream between threads
// unsynchronised.
RandomGenerator& Random::Internal(RandomStream stream) {
    static RandomGenerator particles{SystemSeed()};
    static RandomGenerator guid{SystemSeed()};
    return stream == RandomStream::Particles ? particles : guid;
}

} // namespace eng
