#pragma once
/// Inspector metadata of a settings field: the field is shown under a box with this title. No run-time
/// effect.
#include <string_view>

struct BoxGroupAttribute {
    std::string_view GroupName;
};
