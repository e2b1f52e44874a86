#pragma once
/// Shown when a gold spend would take the balance below zero; its content is all on its template.
#include "ui/UI_Popup.h"

class UI_LowGold : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_LowGold";
};
