/*
 * Builds the object trees of modal screens from engine UI components. A root carries the canvas
 * and, for modal use, a dim that blocks the pointers; boxes, texts and buttons are then hung below
 * it, each centred on its parent. The helpers keep no state and destroy nothing: the root survives
 * scene loads, so whoever asked for it must destroy it.
 */
#include "sdk/ModalUi.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk::modal {
namespace {

// Both anchors and the pivot sit at the middle, so the size delta is the real size and the offset
// runs from centre to centre. A 340 x 130 child at {190, -190} spans x from 20 to 360 relative to
// its parent's centre.
eng::RectTransform* Centred(eng::GameObject* go, eng::Vec2 size, eng::Vec2 offset) {
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(offset);
    return rt;
}

} // namespace

eng::GameObject* MakeOverlayRoot(const std::string& name, int sortingOrder, float matchWidthOrHeight) {
    eng::GameObject* root = eng::GameObject::Create(name);
    eng::GameObject::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetRenderMode(eng::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = root->AddComponent<eng::CanvasScaler>();
    scaler->SetScaleMode(eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(eng::CanvasScaler::DEFAULT_REFERENCE);
    scaler->SetMatchWidthOrHeight(matchWidthOrHeight);
    return root;
}

eng::GameObject* MakeRoot(const std::string& name, eng::Color dim) {
    eng::GameObject* root = MakeOverlayRoot(name, SORTING_ORDER, 0.5f);
    // Only this kind of root gets a raycaster; without one the buttons below it would receive no
    // clicks.
    root->AddComponent<eng::GraphicRaycaster>();

    eng::GameObject* dimObject = eng::GameObject::Create("image_Dim", root);
    auto* rt = dimObject->AddComponent<eng::RectTransform>();
    // Anchors on opposite corners with a zero size delta stretch the dim over the whole canvas at
    // any resolution.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    auto* image = dimObject->AddComponent<eng::Image>();
    image->SetColor(dim);
    // Pointers that miss the dialog's own controls end here instead of reaching the game
    // underneath.
    image->SetRaycastTarget(true);
    return root;
}

eng::GameObject* MakeBox(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 offset,
                         eng::Color color) {
    eng::GameObject* box = eng::GameObject::Create(name, parent);
    Centred(box, size, offset);
    box->AddComponent<eng::Image>()->SetColor(color);
    return box;
}

eng::Text* MakeText(eng::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                    eng::Vec2 size, eng::Vec2 offset) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    Centred(go, size, offset);
    auto* label = go->AddComponent<eng::Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(eng::TextAnchor::MiddleCenter);
    label->SetColor(eng::Color::White());
    // A button's label is as large as the button itself, so as a raycast target it would sit in
    // front of the button's image and take its pointers.
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

eng::Button* MakeButton(eng::GameObject* parent, const std::string& name, const std::string& label,
                        eng::Vec2 size, eng::Vec2 offset, eng::Color color) {
    eng::GameObject* go = MakeBox(parent, name, size, offset, color);
    auto* button = go->AddComponent<eng::Button>();
    // The font takes 45% of the button's height, cut to a whole number: a height of 130 gives 58.
    MakeText(go, "text_Label", label, int(size.y * 0.45f), size, {0, 0});
    return button;
}

} // namespace sdk::modal
