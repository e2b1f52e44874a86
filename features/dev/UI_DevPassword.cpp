/*
 * Collects the typed digits, shows a dot for each and compares the whole entry with the configured
 * code on confirm. The count of wrong codes and the end of the pause belong to the process and not
 * to the popup, so closing and reopening it does not reset them. A confirm clears the entry and
 * closes the popup whatever its outcome.
 */
#include "features/dev/UI_DevPassword.h"

#include <fmt/format.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "features/dev/DevPanelSettings.h"
#include "features/dev/UI_DevButton.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Utilities.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

namespace {

// Wrong codes in a row; a right code or the start of a pause sets it back to 0.
int g_failedAttempts = 0;
/// Monotonic seconds until which the keypad takes no code.
double g_pausedUntil = 0;

} // namespace

bool UI_DevPassword::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    for (int k = 0; k < 10; ++k) {
        _digitButtons[size_t(k)] = Utilities::FindChild<UI_Button>(this, fmt::format("button_{}", k));
        // Capturing k by value gives each key its own digit.
        if (UI_Button* key = _digitButtons[size_t(k)]) key->SetEvent(key, [this, k] { PressButton(k); });
    }
    _buttonConfirm = Utilities::FindChild<UI_Button>(this, "button_Confirm");
    if (_buttonConfirm) _buttonConfirm->SetEvent(this, &UI_DevPassword::OnConfirm);
    _codeText = Utilities::FindChild<UI_Text>(this, "text_Code");
    ShowTyped();
    return true;
}

void UI_DevPassword::PressButton(int num) {
    password += std::to_string(num);
    ShowTyped();
}

void UI_DevPassword::ShowTyped() {
    if (!_codeText) return;
    std::string dots;
    for (size_t i = 0; i < password.size(); ++i)
        dots += "\xE2\x97\x8F";
    _codeText->SetText(dots);
}

bool UI_DevPassword::IsPaused() {
    return eng::MonotonicClock::NowSeconds() < g_pausedUntil;
}

void UI_DevPassword::ResetAttempts() {
    g_failedAttempts = 0;
    g_pausedUntil = 0;
}

void UI_DevPassword::OnConfirm() {
    const DevPanelSettings& settings = DevPanelSettings::Get();
    // Tested first, so during a pause even the right code is refused and a wrong one is not
    // counted.
    if (IsPaused()) {
        eng::Log::Warning("[UI_DevPassword] too many wrong codes: try again later");
    } else if (!settings.AccessCode().empty() && password == settings.AccessCode()) {
        g_failedAttempts = 0;
        UIManager* ui = Main::UI();
        if (UI_DevButton* button = ui ? ui->Instantiate<UI_DevButton>(true) : nullptr) button->Set();
    } else {
        eng::Log::Error("WRONG PASSWORD");
        // With a limit of 3, the third wrong code starts the pause and clears the count, so three
        // more are needed for the next one. A pause of 0 seconds is over at once, as IsPaused
        // compares strictly.
        if (++g_failedAttempts >= settings.MaxAttempts()) {
            g_failedAttempts = 0;
            g_pausedUntil = eng::MonotonicClock::NowSeconds() + settings.PauseSeconds();
        }
    }
    password.clear();
    ShowTyped();
    Close();
}
