#pragma once
/// The shop's second tab: its goods are all in the template.
#include "ui/UI.h"

class UI_Shop_LimitedGoods : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Shop_LimitedGoods";
};
