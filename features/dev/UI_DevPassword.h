#pragma once
/// The developer keypad: the access code typed digit by digit and confirmed places the floating developer
/// button. A few wrong codes in a row pause the keypad for a while; the typed digits are never logged.
#include <array>
#include <string>
#include <string_view>

#include "ui/UI_Popup.h"

class UI_Button;
class UI_Text;

class UI_DevPassword : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_DevPassword";

    bool Initialize() override;
    void PressButton(int num);
    void OnConfirm();

    const std::string& Typed() const { return password; }
    /// Wrong codes so far lead to a pause now.
    static bool IsPaused();
    /// Forgets wrong codes and any pause (tests).
    static void ResetAttempts();

private:
    void ShowTyped();

    std::array<UI_Button*, 10> _digitButtons{};
    UI_Button* _buttonConfirm = nullptr;
    UI_Text* _codeText = nullptr;
    std::string password;
};
