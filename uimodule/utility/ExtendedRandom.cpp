/*
 * Turns one draw from the shared generator into a bool.
 */
#include "uimodule/utility/ExtendedRandom.h"

#include "engine/base/Random.h"

namespace uimodule {

bool ExtendedRandom::TrueFalse() {
    return eng::Random::Range(0, 2) == 0;
}

} // namespace uimodule
