#pragma once
/// Asks the player to confirm: title, message, a confirm and optionally a cancel button. Every way of closing
/// it gives exactly one answer: cancel when there is one, else confirm.
#include <array>
#include <optional>
#include <string_view>

#include "ui/MessageAction.h"
#include "ui/UI_Popup.h"

class UI_Text;
class UI_Button;

class UI_MessagePopup : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MessagePopup";
    static constexpr std::string_view TITLE = "text_Title";
    static constexpr std::string_view DESC = "text_Desc";
    static constexpr std::string_view CONFIRM_BUTTON = "button_Confirm";
    static constexpr std::string_view CANCEL_BUTTON = "button_Cancel";
    static constexpr std::string_view CONFIRM_TEXT = "text_Confirm";
    static constexpr std::string_view CANCEL_TEXT = "text_Cancel";

    bool Initialize() override;
    /// Shows a request until its first answer.
    void Set(MessageAction action);
    void Close() override;
    bool HasRequest() const { return _action.has_value(); }

private:
    void OnConfirm();
    void OnCancel();

    UI_Text* _titleText = nullptr;
    UI_Text* _descText = nullptr;
    UI_Button* _confirmButton = nullptr;
    UI_Button* _cancelButton = nullptr;
    UI_Text* _confirmText = nullptr;
    UI_Text* _cancelText = nullptr;
    std::optional<MessageAction> _action;
};
