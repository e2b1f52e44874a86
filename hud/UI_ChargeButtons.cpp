/*
 * Charges the empty generator a button was given, once diamonds are paid or an ad has run its
 * callback. The generator is held weakly and looked up again at each tap.
 */
#include "hud/UI_ChargeButtons.h"

#include "board/model/ItemOrigin.h"

void UI_ChargeButton::Set(ItemOrigin* item) {
    // Virtual: for the ad button this binds the counter before its Set shows the count.
    Initialize();
    _item = item ? item->weak_from_this() : std::weak_ptr<Item>();
}

ItemOrigin* UI_ChargeButton::EmptyGenerator() const {
    ItemOrigin* origin = Kept<ItemOrigin>(_item);
    return origin && !origin->HasBattery() ? origin : nullptr;
}

void UI_ChargeButton::ChargeFull(ItemOrigin* item) {
    if (ItemOriginBattery* battery = item->Battery()) battery->ChargeFull();
    Redraw();
}

void UI_ChargeButton_Dia::OnButton() {
    ItemOrigin* origin = EmptyGenerator();
    // The generator is checked before paying, so no diamonds go to one that is gone or already
    // charged.
    if (!origin || !PayDia(CHARGE_DIA, "generator_charge", *origin, false)) return;
    ChargeFull(origin);
}

bool UI_ChargeButton_Ad::Initialize() {
    if (!UI_ChargeButton::Initialize()) return false;
    _counter.Bind(GetGameObject());
    return true;
}

void UI_ChargeButton_Ad::Set(ItemOrigin* item) {
    UI_ChargeButton::Set(item);
    _counter.ShowCount();
}

void UI_ChargeButton_Ad::OnButton() {
    ItemOrigin* origin = EmptyGenerator();
    if (!origin || !CanCharge()) return;
    const int full = origin->Battery() ? origin->Battery()->FullCount() : 0;
    PutAdRecord(PLACEMENT_KEY, ItemId(*origin), full);
    std::weak_ptr<Item> kept = _item;
    eng::WeakRef<UI_ChargeButton_Ad> self(this);
    ShowAds([self, kept] {
        // The ad may outlast both the button and the generator; if either is gone, no view is
        // counted.
        UI_ChargeButton_Ad* button = self.Get();
        ItemOrigin* target = Kept<ItemOrigin>(kept);
        if (!button || !target) return;
        button->_counter.Add();
        ChargeFull(target);
    });
}
