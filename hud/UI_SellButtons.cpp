/*
 * Sells the selected item for the reward in its property row and lets the sale be undone. The two
 * buttons are opposites over InputController's return state: selling needs ReturnObject to be
 * empty and sets the state, returning needs it to be present and clears it.
 */
#include "hud/UI_SellButtons.h"

#include "board/input/InputController.h"
#include "board/model/Board.h"
#include "board/model/Item.h"
#include "board/views/ItemObject.h"
#include "data/DataManager.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/types/RewardItem.h"
#include "frame/utilities/Extensions.h"
#include "hud/ItemCollector.h"
#include "ui/UI_Text.h"

bool UI_SellButton::Initialize() {
    if (!UI_ItemActionButton::Initialize()) return false;
    _qtyText = Extensions::FindChild<UI_Text>(GetGameObject(), "qty");
    return true;
}

void UI_SellButton::Set(Item* item) {
    Initialize();
    // Held weakly, so the button doesn't keep an item alive that has left the board.
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
    SetTextIf(_qtyText, std::to_string(item && item->Prop() ? item->Prop()->reward : 0));
}

void UI_SellButton::OnDisable() {
    _item.reset();
    UI_ItemActionButton::OnDisable();
}

void UI_SellButton::OnButton() {
    std::shared_ptr<Item> item = _item.lock();
    // An item that is gone or has no positive reward can't be sold, nor can a second one while a
    // sold item can still be returned.
    if (!item || !item->Prop() || item->Prop()->reward <= 0 || InputController::ReturnObject()) return;
    const int reward = item->Prop()->reward;
    if (DataManager* data = Main::Data()) data->AddGold(reward);
    // The gold is already added; without a view only the collect effect is left out.
    if (ItemObject* view = item->GetItemObject())
        ItemCollector::Collect(RewardItem(RewardType::Gold, "", reward),
                               ItemCollector::ScreenPoint(view->GetTransform().Position()), true);
    InputController::SetReturnState(true);
    if (EventManager* events = Main::Event()) {
        sdk::Properties props;
        // The locked pointer keeps the item readable here, after the return state has changed.
        props["item_id"] = ItemId(*item);
        props["item_grade"] = item->Value();
        LocalizationManager* locale = Main::Locale();
        props["item_category"] = locale ? locale->GetItemGroupKr(item->Group()) : std::string();
        props["sell_price_gold"] = reward;
        Board* board = item->GetBoard();
        props["board_slot_remaining"] = board ? board->GetEmptyCellCount() : 0;
        events->SendEvent("te_item_sell", props);
    }
}

void UI_ReturnButton::OnButton() {
    if (InputController::ReturnObject()) InputController::SetReturnState(false);
}
