/*
 * Caches the popup above it during setup; clicks use that pointer without searching the parents
 * again.
 */
#include "ui/UI_CloseButton.h"

#include "engine/core/GameObject.h"
#include "ui/UI_Popup.h"

bool UI_CloseButton::Initialize() {
    if (!UI_Button::Initialize()) return false;
    _popup = GetGameObject()->GetComponentInParent<UI_Popup>();
    SetEvent(this, &UI_CloseButton::OnClose);
    return true;
}

void UI_CloseButton::OnClose() {
    if (_popup) _popup->Close();
}
