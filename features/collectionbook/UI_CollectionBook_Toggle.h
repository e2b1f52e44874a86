#pragma once
/// A tab of the collection book: its image is masked only while the tab is off, so the selected tab can
/// stand out of the tab bar.
#include <string_view>

#include "ui/UI_Toggle.h"

class UI_CollectionBook_Toggle : public UI_Toggle {
public:
    static constexpr std::string_view TYPE_NAME = "UI_CollectionBook_Toggle";

    void SetToggleState() override;
};
