/*
 * Gives a pass tab its own sorting canvas and moves it around the menu line whenever its toggle
 * state is set.
 */
#include "features/UI_Pass_MenuToggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

bool UI_Pass_MenuToggle::Initialize() {
    if (!UI_Toggle::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    // The search starts at the parent so that it cannot return the tab's own canvas.
    _parentCanvas = go->Parent() ? eng::Canvas::FindNearest(go->Parent()) : nullptr;
    _canvas = go->GetComponent<eng::Canvas>();
    if (!_canvas) {
        _canvas = go->AddComponent<eng::Canvas>();
        // A nested canvas takes taps only with its own hit tester.
        go->GetOrAddComponent<eng::GraphicRaycaster>();
    }
    _canvas->SetOverrideSorting(true);
    return true;
}

void UI_Pass_MenuToggle::SetToggleState() {
    Initialize();
    UI_Toggle::SetToggleState();
    UpdateSortingOrder();
}

void UI_Pass_MenuToggle::UpdateSortingOrder() {
    if (!_canvas || !_parentCanvas) return;
    // With the popup at 10, a selected tab gets 13 and the others 11, around the line at 12.
    _canvas->SetSortingOrder(_parentCanvas->SortingOrder() + (_isOn ? 3 : 1));
}
