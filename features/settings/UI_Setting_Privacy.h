#pragma once
/// The privacy-policy and terms pages, opened in the browser in the device's language.
#include <string>
#include <string_view>

#include "ui/UI_Popup.h"

class UI_Button;

class UI_Setting_Privacy : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Setting_Privacy";

    bool Initialize() override;
    void OnClickPrivacyPolicy();
    void OnClickTerms();
    /// "-kr" for Korean, "-jp" for Japanese, "-en" for any other language of the device.
    static std::string GetLanguageCode();

private:
    UI_Button* _btnPrivacy = nullptr;
    UI_Button* _btnTerms = nullptr;
};
