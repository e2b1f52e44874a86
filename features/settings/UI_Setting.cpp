/*
 * Fills the settings popup from the current game state and sends each change straight to its
 * manager. Open asks the UI manager for the popup and has Set run on it; Set calls Initialize,
 * which finds the child widgets by name and wires them, and then loads the switches, the version
 * and the language. Widgets and managers are checked for null before use, so a missing one costs
 * only its own part. The popup keeps no copy of the settings, only the widget pointers and the tap
 * count.
 */
#include "features/settings/UI_Setting.h"

#include <fmt/format.h>

#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "features/FeatureUi.h"
#include "features/settings/Feedback.h"
#include "features/settings/UI_Setting_PlayInfo.h"
#include "features/settings/UI_Setting_Privacy.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Utilities.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"
#include "ui/UI_Toggle.h"
#include "ui/UIManager.h"
#ifdef QH_DEV_PANEL
#include "features/dev/UI_DevPassword.h"
#endif

bool UI_Setting::Initialize() {
    // Set calls Initialize each time, so the wiring below depends on the base answering true.
    if (!UI_Popup::Initialize()) return false;
    _bgmToggle = Utilities::FindChild<UI_Toggle>(this, "toggle_BGM");
    _sfxToggle = Utilities::FindChild<UI_Toggle>(this, "toggle_SFX");
    _vibeToggle = Utilities::FindChild<UI_Toggle>(this, "toggle_Vibe");
    _mergeToggle = Utilities::FindChild<UI_Toggle>(this, "toggle_Merge");
    _btnPrivacyPopup = Utilities::FindChild<eng::EventTrigger>(this, "btn_PrivacyPolicy");
    _languageDropdown = Utilities::FindChild<eng::Dropdown>(this, "languageDropdown");
    _playInfoButton = Utilities::FindChild<UI_Button>(this, "btn_PlayInfo");
    _mailButton = Utilities::FindChild<UI_Button>(this, "btn_Mail");
    _versionText = Utilities::FindChild<UI_Text>(this, "text_version");
    if (_bgmToggle) _bgmToggle->SetEvent(this, [this](bool on) { OnToggleBGM(on); });
    if (_sfxToggle) _sfxToggle->SetEvent(this, [this](bool on) { OnToggleSFX(on); });
    if (_vibeToggle) _vibeToggle->SetEvent(this, [this](bool on) { OnToggleVibe(on); });
    if (_mergeToggle) _mergeToggle->SetEvent(this, [this](bool on) { OnToggleMerge(on); });
    if (_btnPrivacyPopup) {
        // Triggers already on the widget are dropped, so a click runs just this handler.
        _btnPrivacyPopup->Triggers().clear();
        _btnPrivacyPopup->Add(eng::PointerEventKind::Click,
                              [this](eng::PointerEventData&) { OnClickPrivacy(); });
    }
    if (_playInfoButton) _playInfoButton->SetEvent(this, &UI_Setting::OnClickPlayInfo);
    if (_mailButton) _mailButton->SetEvent(this, &UI_Setting::OnClickSupportMail);
    if (_versionText)
        if (auto* tap = _versionText->GetGameObject()->GetComponent<eng::Button>()) {
            // Removed before it is added, so the handler is on the button once and one tap counts
            // once.
            tap->OnClick().Remove(this, &UI_Setting::OnClickVersion);
            tap->OnClick().Add(this, &UI_Setting::OnClickVersion);
        }
    return true;
}

int UI_Setting::LocaleIndex(std::string_view code) {
    for (size_t i = 0; i < localeNames.size(); ++i)
        if (localeNames[i] == code) return int(i);
    // Ends after one more round because "en" is in the list; taking it out of localeNames would
    // make this recurse without end. "ja" gives 2, while "fr" is not listed and gives 1, the
    // position of "en".
    return LocaleIndex("en");
}

void UI_Setting::Set() {
    // The result is ignored, so the values below are refreshed whatever it answers.
    Initialize();
    if (AudioManager* audio = Main::Audio()) {
        if (_bgmToggle) _bgmToggle->Set(audio->OnBGM());
        if (_sfxToggle) _sfxToggle->Set(audio->OnSFX());
        if (_vibeToggle) _vibeToggle->Set(audio->OnVibe());
        if (_mergeToggle) _mergeToggle->Set(audio->OnMergeAlert());
    }
    if (_versionText)
        _versionText->SetText(
            fmt::format("v{}({})", eng::Platform::AppVersion(), eng::Platform::PlatformName()));
    if (_languageDropdown) {
        LocalizationManager* locale = Main::Locale();
        // Set without notifying, so that showing the current language does not count as choosing
        // one.
        _languageDropdown->SetValueWithoutNotify(LocaleIndex(locale ? locale->LocaleCode() : std::string()));
        // Cleared first so that repeated Set calls do not stack the handler.
        _languageDropdown->RemoveAllListeners();
        _languageDropdown->OnValueChanged().Add(this, &UI_Setting::OnLanguageChange);
    }
    // Taps do not add up from one Set to the next.
    _clickCount = 0;
}

void UI_Setting::OnToggleBGM(bool value) {
    if (AudioManager* audio = Main::Audio()) audio->SetOnBGM(value);
}

void UI_Setting::OnToggleSFX(bool value) {
    if (AudioManager* audio = Main::Audio()) audio->SetOnSFX(value);
}

void UI_Setting::OnToggleVibe(bool value) {
    if (AudioManager* audio = Main::Audio()) audio->SetOnVibe(value);
}

void UI_Setting::OnToggleMerge(bool value) {
    if (AudioManager* audio = Main::Audio()) audio->SetOnMergeAlert(value);
    FeatureUi::ToastAbovePopups(value ? "btn_merge_guide_on" : "btn_merge_guide_off");
}

// The locale change is requested before the events go out, so listeners run after it. An index
// outside the list changes no locale, yet both events are still raised.
void UI_Setting::OnLanguageChange(int value) {
    if (value >= 0 && size_t(value) < localeNames.size())
        if (LocalizationManager* locale = Main::Locale()) locale->ChangeLocale(localeNames[size_t(value)]);
    GameEvents::OnItemSelect.Raise(nullptr);
    GameEvents::OnLanguageChange.Raise();
}

void UI_Setting::OnClickPrivacy() {
    if (UIManager* ui = Main::UI()) ui->OpenPopup<UI_Setting_Privacy>();
}

void UI_Setting::OnClickPlayInfo() {
    if (UIManager* ui = Main::UI())
        ui->OpenPopup<UI_Setting_PlayInfo>([](UI_Setting_PlayInfo* p) { p->Set(); });
}

void UI_Setting::OnClickSupportMail() {
    Feedback().SendFeedback();
}

void UI_Setting::OnClickVersion() {
    // Post-increment, so the first tap reads 0. With VERSION_TAPS at 20, the taps reading 0 to 20
    // return below; the one reading 21, the 22nd, goes on and resets the count, with or without
    // the keypad in the build.
    const int taps = _clickCount++;
    if (taps <= VERSION_TAPS) return;
    _clickCount = 0;
#ifdef QH_DEV_PANEL
    if (UIManager* ui = Main::UI()) ui->OpenPopup<UI_DevPassword>();
#endif
}

void UI_Setting::Open() {
    if (UIManager* ui = Main::UI()) ui->OpenPopup<UI_Setting>([](UI_Setting* popup) { popup->Set(); });
}
