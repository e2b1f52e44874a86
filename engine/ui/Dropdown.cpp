/*
 * Builds and tears down a dropdown's list on demand. Show creates a blocker object that fills the
 * root canvas, places the list panel beside the dropdown and fills it with one button per option;
 * an item's tap goes through Choose, which closes the list and then sets the value. Value changes
 * pass through Set, which clamps the index, updates the caption and optionally notifies. The weak
 * reference to the blocker is what marks the list as open, and Hide clears it before removing the
 * objects.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

/// UI units between the list's edge and its items.
constexpr float LIST_PADDING = 8;

/// Covers the screen under the open list: a tap on it closes the list.
class DropdownBlocker final : public Component, public IPointerClickHandler {
public:
    // Weak because the blocker sits under the root canvas, not under the dropdown, so neither
    // one's lifetime bounds the other's.
    WeakRef<Dropdown> owner;
    void OnPointerClick(PointerEventData&) override {
        if (Dropdown* d = owner.Get()) d->Hide();
    }

protected:
    bool WantsUpdate() const override { return false; }
};

// Anchors at the parent's opposite corners with a zero size delta make the object fill its parent
// and follow its size.
RectTransform* Stretch(GameObject* go) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

// A sprite with a border is sliced so that its corners keep their shape at any item size; without
// one the image keeps its default type.
void SetLook(Image* image, const std::shared_ptr<const Sprite>& sprite, Color color) {
    image->SetSprite(sprite);
    if (sprite && sprite->HasBorder()) image->SetType(Image::Type::Sliced);
    image->SetColor(color);
}

} // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    // Pulls the old index into the new range: value 4 with three new options becomes 2.
    Set(_value, false);
    // Set returns early when the index is unchanged, yet the text at that index may be new, so the
    // caption is refreshed here in any case.
    RefreshCaption();
}

void Dropdown::SetCaptionText(Text* text) {
    _caption = text;
    RefreshCaption();
}

void Dropdown::Set(int value, bool notify) {
    // With no options this is 0, not -1, which keeps the clamp's range valid and the value at 0.
    int last = std::max(int(_options.size()) - 1, 0);
    value = std::clamp(value, 0, last);
    if (value == _value) return;
    // The value and caption are updated before the event is raised, so listeners already read the
    // new state.
    _value = value;
    RefreshCaption();
    if (notify) _onValueChanged.Raise(_value);
}

void Dropdown::RefreshCaption() {
    if (Text* caption = _caption.Get())
        caption->SetText(_value < int(_options.size()) ? _options[size_t(_value)] : std::string());
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    Show();
}

void Dropdown::Choose(int index) {
    // Closing first lets value listeners find the list closed, and free to be opened again. The
    // tapped button outlives its own callback because its destruction is deferred.
    Hide();
    SetValue(index);
}

void Dropdown::Show() {
    if (IsExpanded() || _options.empty() || !IsActiveAndEnabled()) return;
    Canvas* root = Canvas::FindRoot(GetGameObject());
    auto* own = GetComponent<RectTransform>();
    if (!root || !own) {
        Log::WarningF("[Dropdown] '{}' is not on a canvas; the list cannot open", GetGameObject()->Path());
        return;
    }
    GameObject* blocker = GameObject::Create(BLOCKER_NAME, root->GetGameObject());
    RectTransform* blockerRect = Stretch(blocker);
    auto* canvas = blocker->AddComponent<Canvas>();
    // The blocker has its own sorting order, which lifts it and the list above canvases with lower
    // orders, wherever the dropdown itself is drawn.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(LIST_SORTING_ORDER);
    // The blocker's canvas is now the nearest one for the list's graphics, so without a raycaster
    // here neither items nor blocker could be hit.
    blocker->AddComponent<GraphicRaycaster>();
    // Fully transparent, but still a raycast target by default, so it catches taps beside the
    // list.
    blocker->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    blocker->AddComponent<DropdownBlocker>()->owner = this;

    // The dropdown's rectangle in the blocker's space (its origin is the blocker's centre).
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // The corners go through world space because the dropdown may be nested and scaled differently
    // from the blocker. Taking minimum and maximum gives an upright box even if the dropdown is
    // rotated.
    for (const Vec3& corner : own->GetWorldCorners()) {
        Vec3 p = blocker->GetTransform().InverseTransformPoint(corner);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    float itemHeight = _itemHeight > 0 ? _itemHeight : std::max(y1 - y0, 1.0f);
    // Five options of height 40 need 5 * 40 + 2 * 8 = 216 units.
    float height = float(_options.size()) * itemHeight + 2 * LIST_PADDING;
    // Below the dropdown, or above it when the screen has no room below.
    bool above = y0 - height < blockerRect->GetRect().y && y1 + height <= blockerRect->GetRect().YMax();

    GameObject* list = GameObject::Create("Dropdown List", blocker);
    auto* listRect = list->AddComponent<RectTransform>();
    listRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The pivot is on the edge that touches the dropdown, so the list extends away from it.
    listRect->SetPivot({0.5f, above ? 0.0f : 1.0f});
    listRect->SetSizeDelta({x1 - x0, height});
    listRect->SetAnchoredPosition({(x0 + x1) / 2, above ? y1 : y0});
    SetLook(list->AddComponent<Image>(), _listSprite, _listColor);

    WeakRef<Dropdown> self(this);
    for (size_t i = 0; i < _options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), list);
        auto* rt = item->AddComponent<RectTransform>();
        // Items hang from the list's top edge and stretch with its width, less the padding on both
        // sides. At height 40, item 2 starts at -8 - 80 = -88.
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({-2 * LIST_PADDING, itemHeight});
        rt->SetAnchoredPosition({0, -LIST_PADDING - float(i) * itemHeight});
        SetLook(item->AddComponent<Image>(), _itemSprite, int(i) == _value ? _selectedColor : _itemColor);
        auto* button = item->AddComponent<Button>();
        int index = int(i);
        button->OnClick().AddOwned(button, [self, index] {
            if (Dropdown* d = self.Get()) d->Choose(index);
        });
        GameObject* labelObject = GameObject::Create("Item Label", item);
        Stretch(labelObject);
        auto* label = labelObject->AddComponent<Text>();
        // Taps pass through the label to the item's image behind it.
        label->SetRaycastTarget(false);
        label->SetRichText(false);
        label->SetAlignment(TextAnchor::MiddleCenter);
        label->SetFontSize(_fontSize);
        label->SetColor(_textColor);
        label->SetText(_options[i]);
    }
    _blocker = blocker;
    _list = list;
}

void Dropdown::Hide() {
    // The references are cleared before the objects are touched, so IsExpanded is false at once
    // and a nested Hide does nothing.
    GameObject* blocker = _blocker.Get();
    _blocker.Reset();
    _list.Reset();
    if (!blocker) return;
    // Out of the way at once; freed at the end of the frame.
    blocker->SetActive(false);
    GameObject::Destroy(blocker);
}

void Dropdown::OnDisable() {
    // The list is not a child of the dropdown, so it would stay on screen if it were not closed
    // here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() {
    Hide();
}

} // namespace eng
