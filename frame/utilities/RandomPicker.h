#pragma once
/// Weighted random choice over table weights, drawing from the game's shared random generator.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// Each pick draws one number r from 0 to the total weight, both ends included, and takes the first entry
/// whose running sum reaches r. With integer weights that is total + 1 outcomes, of which the first entry
/// owns w0 + 1: [1, 1] picks index 0 two times in three, and a first entry of weight 0 still wins once. The
/// game's odds are tuned to this shape, so it stays. A pick that returns early draws nothing.
class RandomPicker {
public:
    /// The chosen index; -1 for no weights.
    static int PickIndex(std::span<const float> weights);
    static int PickIndex(std::span<const int> weights);

    /// The chosen value: T{} for no values, the first value for no weights. A value without a weight has
    /// weight 0, weights beyond the last value still count in the total, and a draw past every value's
    /// running sum takes the last value.
    template <class T> static T Pick(std::span<const T> values, std::span<const int> weights) {
        if (values.empty()) return T{};
        if (weights.empty()) return values.front();
        return values[Walk(values.size(), weights, DrawInt(IntTotal(weights)))];
    }
    template <class T> static T Pick(std::span<const T> values, std::span<const float> weights) {
        if (values.empty()) return T{};
        if (weights.empty()) return values.front();
        return values[Walk(values.size(), weights, DrawFloat(FloatTotal(weights)))];
    }
    template <class T, class W> static T Pick(const std::vector<T>& values, const std::vector<W>& weights) {
        return Pick<T>(std::span<const T>(values), std::span<const W>(weights));
    }

private:
    /// Sum in 32-bit arithmetic; table totals stay far below its range.
    static int IntTotal(std::span<const int> weights);
    static float FloatTotal(std::span<const float> weights);
    /// 0..total, both included.
    static int DrawInt(int total);
    static float DrawFloat(float total);
    static int Add(int sum, int weight) { return int(uint32_t(sum) + uint32_t(weight)); }
    static float Add(float sum, float weight) { return sum + weight; }

    /// The first of `count` entries whose running sum is at least r, else the last.
    template <class W> static size_t Walk(size_t count, std::span<const W> weights, W r) {
        W sum = 0;
        for (size_t i = 0; i < count; ++i) {
            sum = Add(sum, i < weights.size() ? weights[i] : W(0));
            if (sum >= r) return i;
        }
        return count - 1;
    }
};
