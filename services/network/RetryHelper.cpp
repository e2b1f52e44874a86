#include "services/network/RetryHelper.h"

#include <cmath>

int RetryHelper::GrowPause(int pauseMs, int maxMs, float multiplier) {
    float product = float(pauseMs) * multiplier;
    float rounded = std::round(product);
    // An exact half goes to the even neighbour.
    if (std::fabs(rounded - product) == 0.5f) rounded = 2 * std::round(product / 2);
    return rounded >= float(maxMs) ? maxMs : int(rounded);
}
