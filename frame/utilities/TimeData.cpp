/*
 * Joins the prefix directly to the zero-padded minutes and seconds, adding no space between.
 */
#include "frame/utilities/TimeData.h"

#include "engine/base/Calendar.h"

std::string TimeData::FormatTime(std::string_view prefix) const {
    return std::string(prefix) + eng::Calendar::Pad(Min, 2) + ":" + eng::Calendar::Pad(Sec, 2);
}
