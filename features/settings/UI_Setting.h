#pragma once
/// The settings popup: music, sound, vibration and merge-hint switches, the language, the version text, the
/// policy pages, the support mail and the play information. Many taps in a row on the version text open the
/// developer keypad in development builds.
#include <array>
#include <string_view>

#include "ui/UI_Popup.h"

namespace eng {
class Dropdown;
class EventTrigger;
} // namespace eng
class UI_Button;
class UI_Text;
class UI_Toggle;

class UI_Setting : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Setting";
    /// The selectable locales, in the language list's order.
    static constexpr std::array<std::string_view, 5> localeNames = {"ko", "en", "ja", "zh-CN", "zh-TW"};
    /// Taps on the version text that are let pass before the next one opens the keypad.
    static constexpr int VERSION_TAPS = 20;

    bool Initialize() override;
    void Set();
    void OnToggleBGM(bool value);
    void OnToggleSFX(bool value);
    void OnToggleVibe(bool value);
    void OnToggleMerge(bool value);
    void OnLanguageChange(int value);
    void OnClickPrivacy();
    void OnClickPlayInfo();
    void OnClickSupportMail();
    void OnClickVersion();

    /// The list position of a locale code; that of "en" for a code the list lacks.
    static int LocaleIndex(std::string_view code);
    int ClickCount() const { return _clickCount; }
    eng::Dropdown* LanguageDropdown() const { return _languageDropdown; }

    static void Open();

private:
    UI_Toggle* _bgmToggle = nullptr;
    UI_Toggle* _sfxToggle = nullptr;
    UI_Toggle* _vibeToggle = nullptr;
    UI_Toggle* _mergeToggle = nullptr;
    eng::EventTrigger* _btnPrivacyPopup = nullptr;
    eng::Dropdown* _languageDropdown = nullptr;
    UI_Button* _playInfoButton = nullptr;
    UI_Button* _mailButton = nullptr;
    UI_Text* _versionText = nullptr;
    int _clickCount = 0;
};
