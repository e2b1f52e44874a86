/*
 * Passes a click on to the settings popup, and ignores it while the top bar is locked.
 */
#include "hud/UI_SettingButton.h"

#include "hud/UI_TopInfo.h"
#include "ui/UiServices.h"

bool UI_SettingButton::Initialize() {
    if (!UI_Button::Initialize()) return false;
    SetEvent(this, &UI_SettingButton::OnClickSetting);
    return true;
}

void UI_SettingButton::OnClickSetting() {
    if (UI_TopInfo::ButtonsUnlocked()) UiServices::ShowSettings();
}
