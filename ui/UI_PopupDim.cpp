/*
 * Routes a click on this image to Close on the popup found through its parents.
 */
#include "ui/UI_PopupDim.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "ui/UI_Popup.h"

bool UI_PopupDim::Initialize() {
    if (!UI_Image::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _trigger = go->GetOrAddComponent<eng::EventTrigger>();
    _popup = go->GetComponentInParent<UI_Popup>();
    // Clearing first leaves the click below as the trigger's single entry.
    _trigger->Triggers().clear();
    _trigger->Add(eng::PointerEventKind::Click, [this](eng::PointerEventData&) { ClosePopup(); });
    return true;
}

void UI_PopupDim::ClosePopup() {
    if (_popup) _popup->Close();
}
