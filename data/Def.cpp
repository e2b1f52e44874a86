/*
 * Forwards both time values to TimeUtilities, keeping that include out of the header.
 */
#include "data/Def.h"

#include "frame/utilities/TimeUtilities.h"

int64_t Def::TimeMin() {
    return TimeUtilities::TimeMin();
}

int64_t Def::TimeCurrent() {
    return TimeUtilities::TimeCurrent();
}
