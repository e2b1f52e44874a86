/*
 * Looks up texts through the localization manager, fetched anew on each call, and falls back to
 * the bare key.
 */
#include "hud/HudText.h"

#include <fmt/format.h>

#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"

std::string HudText::Get(LocaleTable table, std::string_view key) {
    LocalizationManager* locale = Main::Locale();
    return locale ? locale->Get(table, key) : std::string(key);
}

std::string HudText::Format(std::string_view key, const eng::FormatValue& argument) {
    LocalizationManager* locale = Main::Locale();
    return locale ? locale->Get(LocaleTableName(LocaleTable::General), key, "0", argument) : std::string(key);
}

// Group 12 asks for "item_group_12", which is also the text shown without a manager.
std::string HudText::GroupTitle(int group) {
    return Get(LocaleTable::Item, fmt::format("item_group_{}", group));
}
