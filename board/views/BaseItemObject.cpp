/*
 * Runs the part of an item view that is the same for all item kinds. Initialize looks up the child
 * parts, Attach hangs the view under its cell's view and subscribes it to magic-tool drags, and a
 * subclass's Set calls ShowCommon to draw the bound item. The item is reached through ViewedItem
 * and can be null, so the drag handler and ShowCommon check it first. Child parts can be null too,
 * which SetActive and SetSpriteColor absorb.
 */
#include "board/views/BaseItemObject.h"

#include <fmt/format.h>

#include "board/input/ItemController.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/model/ItemMagicTool.h"
#include "board/scene/BoardServices.h"
#include "board/views/CellObject.h"
#include "board/views/ItemSubmitFlight.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/world/SortingGroup.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"

bool BaseItemObject::Initialize() {
    if (!Entity::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _view = Extensions::FindChild(go, "View");
    _lastValueIcon = Extensions::FindChild(go, "LastValueIcon");
    _itemSprite = Extensions::FindChild<eng::SpriteRenderer>(go, "ItemSprite");
    _levelTr = Extensions::FindChild(go, "Level");
    _mergeEffect = Extensions::FindChild(go, "MergeLight");
    _levelText = Extensions::FindChild<eng::Text>(go, "text_Level");
    return true;
}

void BaseItemObject::AddController() {
    // ControllerOf is virtual, so a subclass such as ItemConsumeObject puts its own controller
    // type here. It gets or adds the component, so calling this again reuses the one already
    // there.
    _controller = ControllerOf();
    if (_controller) _controller->Set(this);
}

ItemController* BaseItemObject::ControllerOf() {
    return GetGameObject()->GetOrAddComponent<ItemController>();
}

// With a tool, an item it can merge with stays white and shows its level, while one it cannot
// merge with turns grey. A null tool restores white and hides the level. The dragged tool's own
// view and items that cannot be dragged are left as they are.
void BaseItemObject::OnMagicToolDrag(ItemMagicTool* tool) {
    Item* item = ViewedItem();
    if (!item || item == static_cast<const Item*>(tool) || !item->CanDrag()) return;
    const bool target = tool && tool->CanMerge(item);
    SetSpriteColor(!tool || target ? eng::Color{1, 1, 1, 1} : GREY);
    SetActive(_levelTr, target);
}

// Not a coroutine itself: the new order and the deselection take effect during the call, and the
// caller receives the flight's own task.
eng::Task<> BaseItemObject::SubmitItem(eng::Vec3 target) {
    SetOrder(SUBMIT_ORDER);
    if (BoardServices::CurrentObject() == this) BoardServices::ResetCurrentItem();
    return ItemSubmitFlight::Fly(*this, target);
}

void BaseItemObject::SetOrder(int order) {
    _order = order;
    if (eng::GameObject* go = GetGameObject())
        go->GetOrAddComponent<eng::SortingGroup>()->SetSortingOrder(order);
}

void BaseItemObject::Attach(Item* item) {
    Cell* cell = item ? item->GetCell() : nullptr;
    eng::GameObject* parent = cell && cell->Object() ? cell->Object()->GetGameObject() : nullptr;
    GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, true);
    AddController();
    Show(true);
    SetActive(_levelTr, false);
    SetActive(_mergeEffect, false);
    // Removing first keeps a view that is attached again from handling each drag twice.
    GameEvents::OnMagicToolDrag.Remove(this, &BaseItemObject::OnMagicToolDrag);
    GameEvents::OnMagicToolDrag.Add(this, &BaseItemObject::OnMagicToolDrag);
}

void BaseItemObject::OnDestroy() {
    // The event holds a plain pointer to this view, so the handler must go before the view does.
    GameEvents::OnMagicToolDrag.Remove(this, &BaseItemObject::OnMagicToolDrag);
}

void BaseItemObject::SetActive(eng::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void BaseItemObject::SetSpriteColor(eng::Color color) {
    if (_itemSprite) _itemSprite->SetColor(color);
}

void BaseItemObject::ShowCommon(const std::string& name, const char* levelFormat,
                                const std::string& resource) {
    Item* item = ViewedItem();
    if (!item) return;
    GetGameObject()->SetName(name);
    eng::Transform& t = GetTransform();
    t.SetLocalPosition({item->Position().x, item->Position().y, 0});
    t.SetLocalRotation(eng::Quat{});
    t.SetLocalScale({1, 1, 1});
    if (_itemSprite)
        if (ResourceManager* resources = Main::Resource())
            _itemSprite->SetSprite(resources->GetSprite(resource));
    // The pattern arrives as a parameter, so fmt::runtime is needed and a malformed one fails only
    // when this runs. "Lv.{0}" with value 3 gives "Lv.3".
    if (_levelText) _levelText->SetText(fmt::format(fmt::runtime(levelFormat), item->Value()));
    SetActive(_lastValueIcon, item->IsHighest());
}
