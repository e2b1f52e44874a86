#pragma once
/// The reference platform's legacy seeded generator (Knuth's subtractive method), reproduced draw for draw.
#include <cstdint>

namespace eng {

/// Same seed, same sequence as the reference platform's seeded System.Random, including its integer
/// wrap-around and its handling of the most negative seed. Invalid bounds are logged and give the lower
/// bound.
class LegacyRandom {
public:
    explicit LegacyRandom(int32_t seed);

    /// [0, 2147483647).
    int32_t Next();
    /// [0, maxValue); 0 for maxValue <= 0 (a negative bound is also logged).
    int32_t Next(int32_t maxValue);
    /// [minValue, maxValue); minValue when they are equal (or, logged, when minValue > maxValue).
    int32_t Next(int32_t minValue, int32_t maxValue);
    /// [0, 1).
    double NextDouble();

private:
    static constexpr int32_t MBIG = 2147483647;
    static constexpr int32_t MSEED = 161803398;

    int32_t InternalSample();
    double Sample();
    double SampleForLargeRange();

    int32_t _seedArray[56] = {};
    int _inext = 0;
    int _inextp = 21;
};

} // namespace eng
