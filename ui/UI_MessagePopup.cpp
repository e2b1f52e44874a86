/*
 * Fills the template's texts and buttons from one request and passes the player's choice to its
 * callbacks. The pending request is the shared state: both button handlers clear it before they
 * call Close, which answers only a request that is still pending.
 */
#include "ui/UI_MessagePopup.h"

#include "engine/core/GameObject.h"
#include "frame/utilities/Utilities.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"

bool UI_MessagePopup::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    _titleText = Utilities::FindChild<UI_Text>(this, TITLE);
    _descText = Utilities::FindChild<UI_Text>(this, DESC);
    _confirmButton = Utilities::FindChild<UI_Button>(this, CONFIRM_BUTTON);
    _cancelButton = Utilities::FindChild<UI_Button>(this, CANCEL_BUTTON);
    _confirmText = Utilities::FindChild<UI_Text>(this, CONFIRM_TEXT);
    _cancelText = Utilities::FindChild<UI_Text>(this, CANCEL_TEXT);
    return true;
}

void UI_MessagePopup::Set(MessageAction action) {
    Initialize();
    _action = std::move(action);
    if (_confirmText) _confirmText->SetText(_action->ConfirmString);
    if (_cancelText) _cancelText->SetText(_action->CancelString);
    if (_titleText) {
        // The label is switched both ways, because an earlier request without a title may have
        // hidden it.
        const bool hasTitle = !_action->TitleString.empty();
        if (hasTitle) _titleText->SetText(_action->TitleString);
        _titleText->GetGameObject()->SetActive(hasTitle);
    }
    if (_descText) _descText->SetText(_action->DescString);
    if (_confirmButton) _confirmButton->SetEvent(this, &UI_MessagePopup::OnConfirm);
    if (_cancelButton) {
        const bool hasCancel = bool(_action->CancelAction);
        if (hasCancel) _cancelButton->SetEvent(this, &UI_MessagePopup::OnCancel);
        _cancelButton->GetGameObject()->SetActive(hasCancel);
    }
}

void UI_MessagePopup::OnConfirm() {
    if (_action && _action->ConfirmAction) {
        // Called through a copy, since the callback may clear _action and would otherwise destroy
        // the function while it runs.
        auto answer = _action->ConfirmAction;
        answer();
    }
    _action.reset();
    Close();
}

void UI_MessagePopup::OnCancel() {
    if (_action && _action->CancelAction) {
        auto answer = _action->CancelAction;
        answer();
    }
    _action.reset();
    Close();
}

void UI_MessagePopup::Close() {
    if (_action) {
        auto answer = _action->CancelAction ? _action->CancelAction : _action->ConfirmAction;
        // Cleared before the answer runs, so a Close from inside the callback finds no request and
        // does not answer again.
        _action.reset();
        if (answer) answer();
    }
    // Set attaches the handlers again for the next request.
    if (_confirmButton) _confirmButton->RemoveAllEvents();
    if (_cancelButton) _cancelButton->RemoveAllEvents();
    UI_Popup::Close();
}
