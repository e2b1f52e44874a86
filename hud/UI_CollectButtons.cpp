/*
 * Binds each button to a board item in Set, which also draws it, and on a tap walks from that item
 * to its view and on to the view's controller, whose GetReward does the collecting. A link missing
 * on that path, or a controller of another type, makes the tap do nothing. The buttons change no
 * item data themselves.
 */
#include "hud/UI_CollectButtons.h"

#include <fmt/format.h>

#include "board/input/ItemConsumeController.h"
#include "board/input/ItemCustomerQuestController.h"
#include "board/model/ItemConsume.h"
#include "board/model/ItemCustomerQuest.h"
#include "board/views/ItemObject.h"
#include "frame/assets/GameResLoader.h"
#include "frame/utilities/Extensions.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

bool UI_GetConsumableButton::Initialize() {
    if (!UI_ItemActionButton::Initialize()) return false;
    _iconImage = Extensions::FindChild<UI_Image>(GetGameObject(), "image_Icon");
    _qtyText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Qty");
    return true;
}

void UI_GetConsumableButton::Set(ItemConsume* item) {
    Initialize();
    // A null item clears the binding, so later taps do nothing; the icon and quantity stay as last
    // drawn.
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
    if (!item) return;
    if (_iconImage) _iconImage->SetSprite(GameResLoader::Item(item->RewardKind(), ""));
    // An item without a property row shows "0".
    SetTextIf(_qtyText, fmt::format("{}", item->Prop() ? item->Prop()->reward : 0));
}

void UI_GetConsumableButton::OnButton() {
    Item* item = _item.lock().get();
    ItemObject* view = item ? item->GetItemObject() : nullptr;
    if (auto* controller = view ? dynamic_cast<ItemConsumeController*>(view->Controller()) : nullptr)
        controller->GetReward();
}

bool UI_GetCustomerQuestButton::Initialize() {
    if (!UI_ItemActionButton::Initialize()) return false;
    _iconImage = Extensions::FindChild<UI_Image>(GetGameObject(), "image_Icon");
    return true;
}

void UI_GetCustomerQuestButton::Set(ItemCustomerQuest* item) {
    Initialize();
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
    // The sprite follows the item's group and value, so Set must run again to show another level.
    if (item && _iconImage) _iconImage->SetSprite(GameResLoader::BoardItem(item->Group(), item->Value()));
}

void UI_GetCustomerQuestButton::OnButton() {
    Item* item = _item.lock().get();
    ItemObject* view = item ? item->GetItemObject() : nullptr;
    if (auto* controller = view ? dynamic_cast<ItemCustomerQuestController*>(view->Controller()) : nullptr)
        controller->GetReward();
}
