#pragma once
/// The four string tables; a table is addressed by the member's name.
#include <string_view>

enum class LocaleTable : int { General = 0, Character = 1, Item = 2, Cutscene = 3 };

/// "General", "Character", "Item" or "Cutscene".
constexpr std::string_view LocaleTableName(LocaleTable table) {
    switch (table) {
    case LocaleTable::General:
        return "General";
    case LocaleTable::Character:
        return "Character";
    case LocaleTable::Item:
        return "Item";
    case LocaleTable::Cutscene:
        return "Cutscene";
    }
    return "General";
}
