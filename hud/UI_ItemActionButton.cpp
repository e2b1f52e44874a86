/*
 * Routes a click on the button to the virtual OnButton and gives subclasses static helpers for
 * paying, ad records, texts and redrawing. The helpers keep no state: each looks its manager up
 * when called and copes with a missing one.
 */
#include "hud/UI_ItemActionButton.h"

#include "board/model/Item.h"
#include "data/DataManager.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/types/AdsProperty.h"
#include "frame/utilities/TimeUtilities.h"
#include "ui/UI_Text.h"

bool UI_ItemActionButton::Initialize() {
    if (!UI_Button::Initialize()) return false;
    SetEvent(this, &UI_ItemActionButton::OnClick);
    return true;
}

std::string UI_ItemActionButton::ItemId(const Item& item) {
    LocalizationManager* locale = Main::Locale();
    return locale ? locale->GetItemNameKr(item.Group(), item.Value()) : std::string();
}

std::string UI_ItemActionButton::GeneralText(std::string_view key) {
    LocalizationManager* locale = Main::Locale();
    // Without localization the key itself comes back, so a label is not left blank.
    return locale ? locale->Get(LocaleTable::General, key) : std::string(key);
}

void UI_ItemActionButton::Redraw() {
    // Null is enough, because the bar draws whatever is selected and does not read the event's
    // item.
    GameEvents::OnItemSelect.Raise(nullptr);
}

bool UI_ItemActionButton::PayDia(int64_t price, const char* purpose, const Item& item, bool amount64) {
    DataManager* data = Main::Data();
    // A price of 0 never reaches the data manager, so a free action works without one; it is still
    // reported below, with amount 0.
    if (price > 0 && (!data || !data->AddDia(-price))) return false;
    if (EventManager* events = Main::Event()) {
        sdk::Properties props;
        props["use_purpose"] = purpose;
        if (amount64)
            props["diamond_amount"] = int64_t(price);
        else
            props["diamond_amount"] = int32_t(price);
        CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
        // Read after the payment, so this is the balance that is left.
        props["diamond_balance_after"] = int64_t(currency ? currency->Dia().Value() : 0);
        props["related_item_id"] = ItemId(item);
        events->SendEvent("te_diamond_use", props);
    }
    return true;
}

void UI_ItemActionButton::PutAdRecord(const char* placement, const std::string& rewardType, int64_t amount) {
    if (EventManager* events = Main::Event())
        events->SetAdProperty(AdsProperty(placement, TimeUtilities::TimeCurrent(), rewardType, amount));
}

void UI_ItemActionButton::SetTextIf(UI_Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}
