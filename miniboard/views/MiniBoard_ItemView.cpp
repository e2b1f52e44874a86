/*
 * Shows an item under its cell and keeps its picture, render order, mission icon and controller in
 * step with it. Show is the path for a placement: it ends a flight, resets the transform, sets the
 * parts and binds the controller last. OnMiniBoardUpdated refreshes just the icon while the view
 * is enabled. Release ends the flight and unbinds the controller, so the pooled object can serve
 * another item.
 */
#include "miniboard/views/MiniBoard_ItemView.h"

#include "board/views/ItemSubmitFlight.h"
#include "engine/core/GameObject.h"
#include "engine/world/SortingGroup.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "miniboard/input/MiniBoard_ItemController.h"
#include "miniboard/model/MiniBoard_Cell.h"
#include "miniboard/model/MiniBoard_Item.h"
#include "miniboard/screens/UI_MiniBoard_Board.h"
#include "miniboard/views/MiniBoard_CellObject.h"
#include "ui/UIManager.h"

bool MiniBoard_ItemObject::StopFlight() {
    if (!_flight.IsActive()) return false;
    _flight.Kill();
    _flight = {};
    return true;
}

MiniBoard_ItemController* MiniBoard_ItemView::Controller() const {
    return _controller.Get();
}

bool MiniBoard_ItemView::Initialize() {
    if (!Entity::Initialize()) return false;
    _lastValueIcon = Extensions::FindChild(GetGameObject(), LAST_VALUE_ICON);
    _itemSprite = Extensions::FindChild<eng::SpriteRenderer>(GetGameObject(), ITEM_SPRITE);
    return true;
}

void MiniBoard_ItemView::OnEnable() {
    GameEvents::OnMiniBoardUpdated.Remove(this, &MiniBoard_ItemView::UpdateLastValueIcon);
    GameEvents::OnMiniBoardUpdated.Add(this, &MiniBoard_ItemView::UpdateLastValueIcon);
}

void MiniBoard_ItemView::OnDisable() {
    GameEvents::OnMiniBoardUpdated.Remove(this, &MiniBoard_ItemView::UpdateLastValueIcon);
}

void MiniBoard_ItemView::OnRelease() {
    StopFlight();
    // The controller component stays on the object for its next use; only its link to this view is
    // cleared.
    if (MiniBoard_ItemController* controller = Controller()) controller->Set(nullptr);
}

void MiniBoard_ItemView::Show(MiniBoard_Item* item) {
    // A new placement ends a spawn flight still on its way.
    StopFlight();
    MiniBoard_Cell* cell = item ? item->Cell() : nullptr;
    MiniBoard_CellObject* cellView = cell ? cell->Object() : nullptr;
    eng::Transform& t = GetTransform();
    t.SetParent(cellView ? &cellView->GetTransform() : nullptr, false);
    // A flight stopped midway or an earlier use can leave other values behind, so position,
    // rotation and scale are all reset under the new parent.
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(eng::Quat::Identity());
    t.SetLocalScale({1, 1, 1});
    if (_itemSprite) {
        ResourceManager* resources = Main::Resource();
        const BoardItemProperty* row = item ? item->Prop() : nullptr;
        // A missing row or resource manager clears the picture, so a reused view does not keep the
        // former item's.
        _itemSprite->SetSprite(resources && row ? resources->GetSprite(row->resource) : nullptr);
    }
    SetOrder(REST_ORDER);
    // This reads the item through Item(), not the parameter, so a typed view has to bind its item
    // before it calls Show.
    UpdateLastValueIcon();
    AddController();
}

void MiniBoard_ItemView::AddController() {
    // A pooled object may still carry the controller of an earlier showing, which is then reused
    // instead of adding a second.
    auto* controller = GetGameObject()->GetOrAddComponent<MiniBoard_ItemController>();
    _controller = controller;
    controller->Set(this);
}

bool MiniBoard_ItemView::IsLastValueIconActive() const {
    return _lastValueIcon && _lastValueIcon->ActiveSelf();
}

void MiniBoard_ItemView::UpdateLastValueIcon() {
    if (!_lastValueIcon) return;
    UIManager* ui = Main::UI();
    UI_MiniBoard_Board* popup = ui ? ui->GetPopup<UI_MiniBoard_Board>() : nullptr;
    const MiniBoard_Item* item = Item();
    std::optional<RewardItem> mission = popup ? popup->GetCurrentMissionItem() : std::nullopt;
    // A mission for level 5 shows the icon on items of level 5 and 6 but not on 4; a mission value
    // of 0, no mission or no popup hides it.
    const bool show = item && mission && mission->value != 0 && item->Value() >= mission->value;
    _lastValueIcon->SetActive(show);
}

eng::Task<> MiniBoard_ItemView::SubmitItem(eng::Vec3 target) {
    // The spawn flight would move the view against the hand-in flight, so it ends first; the drag
    // order then lifts the view above items at rest.
    StopFlight();
    SetOrder(DRAG_ORDER);
    return ItemSubmitFlight::Fly(*this, target);
}

void MiniBoard_ItemView::SetOrder(int order) {
    _order = order;
    auto* group = GetGameObject()->GetOrAddComponent<eng::SortingGroup>();
    group->SetSortingLayer(SORTING_LAYER);
    // REST_ORDER 1 gives the group 2 and DRAG_ORDER 9 gives it 10, while Order() still returns the
    // plain value.
    group->SetSortingOrder(order + 1);
}
