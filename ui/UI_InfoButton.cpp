/*
 * Keeps a borrowed pointer to one item property, which must stay valid while it is set, and passes
 * it on at a click, null included.
 */
#include "ui/UI_InfoButton.h"

#include "ui/UiServices.h"

bool UI_InfoButton::Initialize() {
    if (!UI_Button::Initialize()) return false;
    SetEvent(this, &UI_InfoButton::OnClickInfo);
    return true;
}

UI_InfoButton* UI_InfoButton::Set(int group, int value) {
    _property = UiServices::ItemProperty(group, value);
    return this;
}

UI_InfoButton* UI_InfoButton::Set(const BoardItemProperty* property) {
    _property = property;
    return this;
}

void UI_InfoButton::OnClickInfo() {
    UiServices::ShowItemInformation(_property);
}
