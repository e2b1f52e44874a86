#pragma once
/// The General-table texts of the feature popups, plain or with one positional argument.
#include <string>
#include <string_view>

#include "engine/loc/FormatValue.h"

class FeatureText {
public:
    /// The text in the player's language; "[key]" without the localization manager.
    static std::string Get(std::string_view key);
    /// The text with {0} filled; a text that does not format is shown as it is (logged).
    static std::string Format(std::string_view key, const eng::FormatValue& value);
};
