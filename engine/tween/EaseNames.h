#pragma once
/// Eases by their usual names ("OutQuad", "InOutBack"), for settings written in data files.
#include <optional>
#include <string_view>

#include "engine/tween/Ease.h"

namespace eng {

/// The ease of that name ("Unset" included); none for a name that is not an ease. Custom has no name.
std::optional<Ease> EaseFromName(std::string_view name);
/// The name of an ease; "Custom" for a custom curve.
std::string_view EaseName(Ease ease);

} // namespace eng
