/*
 * Produces a repeatable number sequence by subtracting entries of a 55-slot table from one
 * another. The constructor fills and mixes the table from the seed; each InternalSample then
 * replaces one slot and returns it. The public methods scale such draws, so the order and number
 * of calls decide what comes next.
 */
#include "engine/base/LegacyRandom.h"

#include "engine/base/Log.h"

#include <limits>

namespace eng {
namespace {

// The reference code uses unchecked 32-bit arithmetic and some seeds overflow while seeding: wrap the same
// way.
int32_t Sub(int32_t a, int32_t b) {
    // Signed overflow is undefined in C++, so the arithmetic is done unsigned, where it wraps.
    return int32_t(uint32_t(a) - uint32_t(b));
}
int32_t Add(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}

} // namespace

LegacyRandom::LegacyRandom(int32_t seed) {
    // The sign is dropped, so 5 and -5 give one sequence. The lowest value has no positive
    // counterpart and uses the highest instead.
    int32_t subtraction = seed == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                                      : (seed < 0 ? -seed : seed);
    int32_t mj = Sub(MSEED, subtraction);
    _seedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // Steps of 21 modulo 55 (21, 42, 8, ...) reach each slot from 1 to 54 once. Slot 0 stays
        // unused.
        int ii = (21 * i) % 55;
        _seedArray[ii] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) mk = Add(mk, MBIG);
        mj = _seedArray[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            // Done in place, so later slots use values already changed in this pass: slot 1
            // subtracts slot 32, slot 25 the new slot 1.
            _seedArray[i] = Sub(_seedArray[i], _seedArray[1 + (i + 30) % 55]);
            if (_seedArray[i] < 0) _seedArray[i] = Add(_seedArray[i], MBIG);
        }
    }
    _inext = 0;
    _inextp = 21;
}

int32_t LegacyRandom::InternalSample() {
    int locINext = _inext + 1;
    if (locINext >= 56) locINext = 1;
    int locINextp = _inextp + 1;
    if (locINextp >= 56) locINextp = 1;
    int32_t retVal = Sub(_seedArray[locINext], _seedArray[locINextp]);
    // Lowering MBIG by one keeps Sample below 1. A negative difference wraps: 5 - 7 gives
    // 2147483645.
    if (retVal == MBIG) retVal--;
    if (retVal < 0) retVal = Add(retVal, MBIG);
    _seedArray[locINext] = retVal;
    _inext = locINext;
    _inextp = locINextp;
    return retVal;
}

double LegacyRandom::Sample() {
    return InternalSample() * (1.0 / MBIG);
}

// Takes two draws, value then sign. The shift maps -2147483646 to 0, and dividing by 4294967293
// keeps the result below 1.
double LegacyRandom::SampleForLargeRange() {
    int32_t result = InternalSample();
    bool negative = InternalSample() % 2 == 0;
    if (negative) result = -result;
    double d = result;
    d += (std::numeric_limits<int32_t>::max() - 1);
    d /= 2.0 * uint32_t(std::numeric_limits<int32_t>::max()) - 1;
    return d;
}

int32_t LegacyRandom::Next() {
    return InternalSample();
}

int32_t LegacyRandom::Next(int32_t maxValue) {
    if (maxValue < 0) {
        Log::ErrorF("[LegacyRandom] Next({}): the bound must not be negative", maxValue);
        return 0;
    }
    // A bound of 0 still uses up a draw.
    return int32_t(Sample() * maxValue);
}

int32_t LegacyRandom::Next(int32_t minValue, int32_t maxValue) {
    if (minValue > maxValue) {
        Log::ErrorF("[LegacyRandom] Next({}, {}): the lower bound is above the upper bound", minValue,
                    maxValue);
        return minValue;
    }
    // Needs 64 bits: from -2000000000 to 2000000000 the range is 4000000000, which takes the
    // two-draw path.
    int64_t range = int64_t(maxValue) - minValue;
    if (range <= std::numeric_limits<int32_t>::max()) return int32_t(Sample() * double(range)) + minValue;
    return int32_t(int64_t(SampleForLargeRange() * double(range)) + minValue);
}

double LegacyRandom::NextDouble() {
    return Sample();
}

} // namespace eng
