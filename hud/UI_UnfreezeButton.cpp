/*
 * Prices and performs the thaw of the item given to Set, which is held weakly and looked up again
 * at each tap.
 */
#include "hud/UI_UnfreezeButton.h"

#include "board/model/ItemNormal.h"
#include "frame/utilities/Extensions.h"
#include "hud/GameBottomRules.h"
#include "ui/UI_Text.h"

bool UI_UnfreezeButton::Initialize() {
    if (!UI_ItemActionButton::Initialize()) return false;
    _qtyText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Qty");
    return true;
}

int64_t UI_UnfreezeButton::GetDiaQty() const {
    Item* item = _item.lock().get();
    // With no item the label shows the price for value 1.
    return GameBottomRules::UnfreezeCost(item ? item->Value() : 1);
}

void UI_UnfreezeButton::Set(ItemNormal* item) {
    Initialize();
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
    SetTextIf(_qtyText, std::to_string(GetDiaQty()));
}

void UI_UnfreezeButton::OnButton() {
    ItemNormal* item = Kept<ItemNormal>(_item);
    // Payment comes last in the test, so an item that is gone or already thawed costs nothing.
    if (!item || !item->IsFrozen() || !PayDia(GetDiaQty(), "web_clean", *item, false)) return;
    item->UnFrozen();
    Redraw();
}
