/*
 * Draws one cell in one of three roles: a slot with or without an item, the ad unlock or the
 * diamond purchase. Set hides the parts of all roles, then fills and shows those of the current
 * one, and keeps the price or the number of ads for the click handlers. A click on an item books
 * it with the open popup, while the two purchase paths raise the saved capacity. Both then ask
 * that popup to redraw, which runs Set again with the costs of the next slot.
 */
#include "features/inventory/UI_Inventory_Cell.h"

#include <algorithm>
#include <fmt/format.h>

#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "data/DataManager.h"
#include "data/InventoryDataSO.h"
#include "data/ItemDataSO.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/InventoryData.h"
#include "data/Prefs/InventoryPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/core/GameObject.h"
#include "features/FeatureUi.h"
#include "features/inventory/UI_Inventory.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/Main.h"
#include "frame/managers/SFXType.h"
#include "frame/types/AdsProperty.h"
#include "frame/utilities/TimeUtilities.h"
#include "frame/utilities/Utilities.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UI_InfoButton.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

namespace {

// Read from the record at each call, so a caller that has just raised the capacity sees the new
// value; 0 without a record.
int Capacity() {
    const InventoryPrefs* prefs = Prefs::Get<InventoryPrefs>();
    return prefs ? prefs->CurrentCapacity() : 0;
}

const InventoryDataSO* CostTable() {
    DataManager* data = Main::Data();
    return data ? data->InventoryDataSo() : nullptr;
}

UI_Inventory* OpenInventory() {
    UIManager* ui = Main::UI();
    return ui ? ui->GetPopup<UI_Inventory>() : nullptr;
}

void Refresh() {
    // The popup may be gone by the time an ad ends; the purchase is already saved then and there
    // is nothing to redraw.
    if (UI_Inventory* popup = OpenInventory()) popup->Set();
}

} // namespace

bool UI_Inventory_Cell::Initialize() {
    if (!UI::Initialize()) return false;
    _itemButton = Utilities::FindChild<UI_Button>(this, "button_Item");
    _levelText = Utilities::FindChild<UI_Text>(this, "text_Level");
    _highestLevel = Utilities::FindChild(GetGameObject(), "image_HighestLevel");
    _infoButton = Utilities::FindChild<UI_InfoButton>(this, "button_Info");
    _adButton = Utilities::FindChild<UI_Button>(this, "button_Ad");
    _adCountText = Utilities::FindChild<UI_Text>(this, "text_AdCount");
    _adFillImage = Utilities::FindChild<UI_Image>(this, "image_AdFill");
    _diaButton = Utilities::FindChild<UI_Button>(this, "button_Dia");
    _diaCountText = Utilities::FindChild<UI_Text>(this, "text_DiaCount");
    _trItem = Utilities::FindChild(GetGameObject(), "Area_Item");
    _trPurchase = Utilities::FindChild(GetGameObject(), "Area_Purchase");
    if (_itemButton) _itemButton->SetEvent(this, &UI_Inventory_Cell::OnClickItem);
    if (_diaButton) _diaButton->SetEvent(this, &UI_Inventory_Cell::OnClickDia);
    if (_adButton) _adButton->SetEvent(this, &UI_Inventory_Cell::OnClickAd);
    return true;
}

void UI_Inventory_Cell::Set(CellType type, std::shared_ptr<InventoryData> data) {
    Initialize();
    _type = type;
    _data = std::move(data);
    // A cell is reused across redraws, so whatever its last content showed is hidden first. An
    // empty slot simply stays in this state.
    for (eng::GameObject* part : {_trItem, _trPurchase})
        if (part) part->SetActive(false);
    for (UI_Button* button : {_diaButton, _adButton})
        if (button) button->GetGameObject()->SetActive(false);
    const int capacity = Capacity();
    const InventoryDataSO* costs = CostTable();
    switch (type) {
    case CellType::None: {
        // An entry without item data counts as an empty slot, and dropping it makes OnClickItem do
        // nothing.
        if (!_data || !_data->itemData) {
            _data.reset();
            break;
        }
        const ItemData& item = *_data->itemData;
        if (_infoButton) _infoButton->Set(item.group, item.value);
        if (_levelText) _levelText->SetText(fmt::format("Lv.{}", item.value));
        DataManager* game = Main::Data();
        const ItemDataSO* items = game ? game->ItemDataSo() : nullptr;
        if (_highestLevel)
            _highestLevel->SetActive(items && items->IsHighestProperty(item.group, item.value));
        if (_itemButton) _itemButton->SetSprite(FeatureUi::BoardItemSprite(item.group, item.value));
        if (_trItem) _trItem->SetActive(true);
        break;
    }
    case CellType::Ad: {
        // The cost is that of the slot to be unlocked: at capacity 4 the table is asked for slot
        // 5. Without a table one ad is enough.
        _adsNeeded = costs ? costs->GetAdCost(capacity + 1) : 1;
        const SimplePrefs* simple = Prefs::Get<SimplePrefs>();
        // Progress is kept in SimplePrefs and not in the cell, so ads watched earlier still count
        // when the popup is opened again.
        const int64_t watched = simple ? simple->Get<int64_t>(AD_COUNT_KEY, 0) : 0;
        if (_adCountText) _adCountText->SetText(fmt::format("{} / {}", watched, _adsNeeded));
        if (_adFillImage) _adFillImage->SetFill(_adsNeeded > 0 ? float(watched) / float(_adsNeeded) : 0.0f);
        if (_adButton) _adButton->GetGameObject()->SetActive(true);
        if (_trPurchase) _trPurchase->SetActive(true);
        break;
    }
    case CellType::Dia: {
        // Kept in the member so that OnClickDia charges the price shown on the button.
        _diaPrice = costs ? costs->GetCost(capacity + 1) : InventoryDataSO::DEFAULT_COST;
        if (_diaCountText) _diaCountText->SetText(std::to_string(_diaPrice));
        CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
        if (_diaButton) {
            _diaButton->GetGameObject()->SetActive(true);
            // The button is visible in any case; just its active state follows the balance, and a
            // balance equal to the price is enough.
            _diaButton->SetActive(currency && currency->Dia().Value() >= _diaPrice, true);
        }
        if (_trPurchase) _trPurchase->SetActive(true);
        break;
    }
    }
}

void UI_Inventory_Cell::OnClickItem() {
    if (!_data) return;
    BoardManager* boards = Main::Board();
    Board* board = boards ? boards->GetBoard() : nullptr;
    // Asks for a free cell now, although the item is placed when the popup closes. Earlier
    // bookings take up no cell yet, so with one free cell two items can be booked;
    // PlaceBookedItems then puts the one that does not fit back into the record.
    if (board && board->FindAnyEmptyCellInBoard({UI_Inventory::SPAWN_X, UI_Inventory::SPAWN_Y})) {
        if (UI_Inventory* popup = OpenInventory()) popup->BookingItem(_data);
        return;
    }
    FeatureUi::ToastAbovePopups("game_msg_full");
    if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::FullBoard);
}

void UI_Inventory_Cell::OnClickDia() {
    InventoryPrefs* prefs = Prefs::Get<InventoryPrefs>();
    DataManager* data = Main::Data();
    if (!prefs || !data) return;
    const int capacity = prefs->CurrentCapacity();
    // A slot the record cannot hold is not sold.
    if (!UI_Inventory::CanBuySlot(capacity)) return;
    // Copied because Refresh runs Set, which overwrites _diaPrice with the price of the next slot;
    // the events below must report what was paid.
    const int64_t price = _diaPrice;
    // A refused payment ends here, before the capacity changes.
    if (!data->AddDia(-price)) return;
    prefs->SetCurrentCapacity(capacity + 1);
    Refresh();
    if (EventManager* events = Main::Event()) {
        CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
        sdk::Properties props;
        props["use_purpose"] = "inventory";
        props["diamond_amount"] = price;
        props["diamond_balance_after"] = int64_t(currency ? currency->Dia().Value() : 0);
        props["related_item_id"] = fmt::format("{}", prefs->CurrentCapacity());
        events->SendEvent("te_diamond_use", props);
    }
    SendEvent("dia", price);
}

void UI_Inventory_Cell::OnClickAd() {
    const int capacity = Capacity();
    // Set before ShowAds so that the placement and the slot being unlocked are known when the ad
    // starts.
    if (EventManager* events = Main::Event())
        events->SetAdProperty(
            AdsProperty(PLACEMENT_KEY, TimeUtilities::TimeCurrent(), PLACEMENT_KEY, capacity + 1));
    // The callback captures this number and not the cell, which may have been redrawn or destroyed
    // before the ad ends. For the same reason it fetches the records afresh.
    const int64_t needed = _adsNeeded;
    ShowAds([needed] {
        SimplePrefs* simple = Prefs::Get<SimplePrefs>();
        InventoryPrefs* prefs = Prefs::Get<InventoryPrefs>();
        if (!simple || !prefs) return;
        const int64_t watched = simple->Get<int64_t>(AD_COUNT_KEY, 0) + 1;
        // With 3 ads needed and 2 saved, this one makes 3: the capacity grows by one and the count
        // restarts at 0. If the slot cannot be added, the new count is saved instead, so the
        // watched ad is not lost.
        if (watched >= needed && UI_Inventory::CanBuySlot(prefs->CurrentCapacity())) {
            prefs->SetCurrentCapacity(prefs->CurrentCapacity() + 1);
            simple->Set<int64_t>(AD_COUNT_KEY, 0);
            SendEvent("ad", needed);
        } else {
            simple->Set<int64_t>(AD_COUNT_KEY, watched);
        }
        Refresh();
    });
}

void UI_Inventory_Cell::SendEvent(std::string_view expandType, int64_t amount) {
    EventManager* events = Main::Event();
    if (!events) return;
    // Expects the capacity to be raised already: 6 is reported as 5 before and 6 after. Both
    // callers therefore send this after SetCurrentCapacity.
    const int capacity = Capacity();
    sdk::Properties props;
    props["expand_method"] = std::string(expandType);
    props["expand_cost"] = amount;
    props["slots_before"] = capacity - 1;
    props["slots_after"] = capacity;
    events->SendEvent("te_inventory_slot_expand", props);
}
