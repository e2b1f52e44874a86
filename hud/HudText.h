#pragma once
/// The localized texts the board screen shows: a key of a table, an item group's title, a key formatted
/// with one argument. Without the localization manager the key itself stands in.
#include <string>
#include <string_view>

#include "engine/loc/FormatValue.h"
#include "frame/managers/LocaleTable.h"

class HudText {
public:
    static std::string Get(LocaleTable table, std::string_view key);
    /// The General text of the key with {0} = argument.
    static std::string Format(std::string_view key, const eng::FormatValue& argument);
    /// The Item-table title "item_group_{group}".
    static std::string GroupTitle(int group);
};
