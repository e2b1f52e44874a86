/*
 * Sums the weights, draws a number up to that total and lets Walk turn it into an index; the
 * header's Pick templates share these totals and draws.
 */
#include "frame/utilities/RandomPicker.h"

#include "engine/base/Random.h"

int RandomPicker::PickIndex(std::span<const float> weights) {
    if (weights.empty()) return -1;
    return int(Walk(weights.size(), weights, DrawFloat(FloatTotal(weights))));
}

int RandomPicker::PickIndex(std::span<const int> weights) {
    if (weights.empty()) return -1;
    return int(Walk(weights.size(), weights, DrawInt(IntTotal(weights))));
}

int RandomPicker::IntTotal(std::span<const int> weights) {
    int total = 0;
    for (int w : weights)
        total = Add(total, w);
    return total;
}

float RandomPicker::FloatTotal(std::span<const float> weights) {
    float total = 0;
    // Adds left to right from zero as Walk does, so rounding affects both running sums alike.
    for (float w : weights)
        total += w;
    return total;
}

int RandomPicker::DrawInt(int total) {
    return eng::Random::RangeInclusive(0, total);
}

float RandomPicker::DrawFloat(float total) {
    return eng::Random::Range(0.0f, total);
}
