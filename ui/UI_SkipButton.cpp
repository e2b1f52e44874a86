/*
 * Looks up the overlay object by name and, on Set, moves the button under it to a fixed place.
 */
#include "ui/UI_SkipButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

bool UI_SkipButton::Initialize() {
    if (!UI_Button::Initialize()) return false;
    _overlayUI = eng::GameObject::Find(OVERLAY);
    return true;
}

void UI_SkipButton::Set() {
    Initialize();
    eng::Transform& t = GetTransform();
    if (eng::GameObject* overlay = _overlayUI.Get()) t.SetParent(&overlay->GetTransform(), true);
    // Keeping the world placement can alter the local scale, so this follows the re-parenting.
    t.SetLocalScale({1, 1, 1});
    if (auto* rect = GetGameObject()->GetComponent<eng::RectTransform>())
        rect->SetAnchoredPosition(OVERLAY_POSITION);
}
