#pragma once
/// The small "i" button of a board item: a click opens the item's information popup.
#include "ui/UI_Button.h"

class BoardItemProperty;

class UI_InfoButton : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_InfoButton";

    bool Initialize() override;
    /// The item table row of the level (none when the table has none).
    UI_InfoButton* Set(int group, int value);
    UI_InfoButton* Set(const BoardItemProperty* property);
    const BoardItemProperty* Property() const { return _property; }

private:
    void OnClickInfo();

    const BoardItemProperty* _property = nullptr;
};
