#pragma once
/// The top bar's settings button: opens the settings popup once the top bar's buttons are unlocked.
#include "ui/UI_Button.h"

class UI_SettingButton : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_SettingButton";

    bool Initialize() override;
    void OnClickSetting();
};
