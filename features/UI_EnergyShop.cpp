/*
 * Sells energy for diamonds or rewarded ads, with two saved daily counters that drive the diamond
 * price and the ad amount. Set prepares an opening: it resets the counters if the day has expired,
 * binds the buttons, subscribes to the currency displays and redraws. A refill then raises its
 * counter, adds the energy, starts the collect effect and reports the result. The ad path finishes
 * in a callback that must also work when the shop no longer exists. OnDisable drops the
 * subscriptions, which the next Set makes again.
 */
#include "features/UI_EnergyShop.h"

#include <algorithm>

#include "board/energy/EnergyManager.h"
#include "board/scene/GameContentsManager.h"
#include "data/DataManager.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/core/GameObject.h"
#include "features/RewardOrigin.h"
#include "features/UI_EnergyPack_Popup.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/Main.h"
#include "frame/types/AdsProperty.h"
#include "frame/types/RewardItem.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "hud/ItemCollector.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

namespace {

// DLC_KEY already ends in a slash, so this key reads "energy_shop//ad_view". Counts are saved
// under that exact spelling, and changing it would lose them.
const std::string AD_VIEW_KEY = std::string(UI_EnergyShop::DLC_KEY) + "/ad_view";
const std::string DIA_PURCHASE_KEY = std::string(UI_EnergyShop::DLC_KEY) + "/dia_purchase";
const std::string VISITED_KEY = std::string(UI_EnergyShop::DLC_KEY) + "/visited";

// Reads zero when there is no energy manager, which the shop then treats as empty.
int64_t SavedEnergy() {
    EnergyManager* energy = Main::Energy();
    return energy ? energy->Current() : 0;
}

int64_t SavedDia() {
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    return currency ? currency->Dia().Value() : 0;
}

} // namespace

bool UI_EnergyShop::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _diaButton = Extensions::FindChild<UI_Button>(go, "btn_Purchase");
    _purchaseDiaText = Extensions::FindChild<UI_Text>(go, "text_RequireDia");
    _adButton = Extensions::FindChild<UI_Button>(go, "btn_Ad");
    _adDiaQtyText = Extensions::FindChild<UI_Text>(go, "text_Ad_EnergyQty");
    _adCountText = Extensions::FindChild<UI_Text>(go, "text_RemainAd");
    _energyImage = Extensions::FindChild<UI_Image>(go, "image_Energy");
    _prefs = Prefs::Get<SimplePrefs>();
    return true;
}

int UI_EnergyShop::AdView() const {
    return _prefs ? _prefs->Get<int32_t>(AD_VIEW_KEY, 0) : 0;
}

void UI_EnergyShop::SetAdView(int count) {
    if (_prefs) _prefs->Set<int32_t>(AD_VIEW_KEY, count);
}

int UI_EnergyShop::DiaPurchaseCount() const {
    return _prefs ? _prefs->Get<int32_t>(DIA_PURCHASE_KEY, 0) : 0;
}

void UI_EnergyShop::SetDiaPurchaseCount(int count) {
    if (_prefs) _prefs->Set<int32_t>(DIA_PURCHASE_KEY, count);
}

void UI_EnergyShop::InitDLC() {
    // The callback captures this, which holds because the shop owns the DateLifeCycle and takes it
    // along when destroyed.
    if (!_dlc)
        _dlc = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, VISITED_KEY, [this] { ResetDay(); });
    if (_dlc->CheckExpired()) ResetDay();
}

void UI_EnergyShop::ResetDay() {
    SetAdView(0);
    SetDiaPurchaseCount(0);
    // While the DateLifeCycle is being constructed _dlc is still null, so a callback from there
    // must not reach through it.
    if (_dlc) _dlc->RefreshEndDate();
}

void UI_EnergyShop::Set(const std::string& reason) {
    Initialize();
    // Tested at every opening, so a pooled shop kept across midnight starts the new day's counts.
    InitDLC();
    _reason = reason;
    GameContentsManager* contents = Main::GameContents();
    const int level = std::max(1, contents ? contents->EnergyBoosterLevel() : 1);
    // Empty means less than 2 to the power of level - 1: at booster level 1 that is below 1, at
    // level 3 below 4, so 3 energy counts as empty. The minimum level of 1 keeps the shift from
    // going negative.
    _wasEmpty = SavedEnergy() < (int64_t(1) << (level - 1));
    // Old handlers go first, since a shop that is set twice would otherwise charge twice for one
    // tap.
    if (_diaButton) _diaButton->RemoveAllEvents()->SetEvent(this, &UI_EnergyShop::OnDiaRefill);
    if (_adButton) _adButton->RemoveAllEvents()->SetEvent(this, &UI_EnergyShop::OnAdRefill);
    // Clears what an earlier Set may have left, so each display change reaches the shop once.
    Unsubscribe();
    if (CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>()) {
        // A diamond change can alter whether a refill is affordable and redraws everything; an
        // energy change touches only the fill.
        currency->Dia().OnDisplayValueChanged.Add(this, &UI_EnergyShop::UpdateUI);
        currency->Energy().OnDisplayValueChanged.Add(this, &UI_EnergyShop::UpdateEnergyFill);
    }
    UpdateUI();
}

void UI_EnergyShop::Unsubscribe() {
    // Records that are gone (the run is ending) hold no subscription any more.
    if (!Prefs::IsInitialized()) return;
    if (CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>()) {
        currency->Dia().OnDisplayValueChanged.Remove(this, &UI_EnergyShop::UpdateUI);
        currency->Energy().OnDisplayValueChanged.Remove(this, &UI_EnergyShop::UpdateEnergyFill);
    }
}

void UI_EnergyShop::UpdateUI() {
    UpdateDiaButton();
    UpdateAdButton();
    UpdateEnergyFill();
}

int64_t UI_EnergyShop::GetDiaCost() const {
    // No purchases cost 20, one 30, two 40, and from three on the price stays at 50. The count is
    // widened before the multiplication, so a large one cannot overflow int.
    return std::min<int64_t>(MAX_PURCHASE_DIA_QTY, 20 + 10 * int64_t(DiaPurchaseCount()));
}

int64_t UI_EnergyShop::GetEnergyQty() const {
    // The first ad gives 20 and the fifth, with four views saved, 60. After the fifth the formula
    // would reach 70, and the cap keeps the shown amount at 60.
    return std::min<int64_t>(20 + 10 * int64_t(AdView()), 60);
}

bool UI_EnergyShop::DiaAvailable() const {
    return SavedDia() >= GetDiaCost();
}

void UI_EnergyShop::UpdateDiaButton() {
    if (_diaButton) _diaButton->SetActive(DiaAvailable(), true);
    if (_purchaseDiaText) _purchaseDiaText->SetText(std::to_string(GetDiaCost()));
}

void UI_EnergyShop::UpdateAdButton() {
    if (_adButton) _adButton->SetActive(AdView() < MAX_AD_VIEW_COUNT, true);
    if (_adDiaQtyText) _adDiaQtyText->SetText(fmt::format("+{0}", GetEnergyQty()));
    if (_adCountText) _adCountText->SetText(fmt::format("{0} / {1}", AdView(), MAX_AD_VIEW_COUNT));
}

void UI_EnergyShop::UpdateEnergyFill() {
    // The image is full at 100 energy; 35 gives 0.35.
    if (_energyImage) _energyImage->SetFill(float(SavedEnergy()) / 100.0f);
}

// Once the day's ads are used up, the time left in the day replaces the "5 / 5" that
// UpdateAdButton writes, and is rewritten on each update.
void UI_EnergyShop::Update() {
    if (AdView() < MAX_AD_VIEW_COUNT || !_adCountText || !_dlc) return;
    _adCountText->SetText(TimeUtilities::ToHourMinSec(_dlc->RemainDate()));
}

// The start event goes out before payment, so it also counts attempts that fail. The payment
// decides the rest: when AddDia refuses, neither the counter nor the energy changes and no
// completion is sent.
void UI_EnergyShop::OnDiaRefill() {
    // Kept in a local because raising the purchase count changes GetDiaCost; the events below must
    // report the price that was paid.
    const int64_t cost = GetDiaCost();
    EventManager* events = Main::Event();
    if (events) {
        sdk::Properties start = sdk::NoProperties();
        start["charge_type"] = "dia";
        start["trigger_reason"] = _reason;
        start["diamond_charge_cost"] = cost;
        start["energy_charge_amount"] = int32_t(DIA_ENERGY_QTY);
        events->SendEvent("te_energy_charge_start", start);
    }
    DataManager* data = Main::Data();
    if (!data || !data->AddDia(-cost)) return;
    SetDiaPurchaseCount(DiaPurchaseCount() + 1);
    if (EnergyManager* energy = Main::Energy()) energy->AddEnergy(DIA_ENERGY_QTY);
    ItemCollector::Collect(RewardItem(RewardType::Energy, "", DIA_ENERGY_QTY), RewardOrigin::Of(_diaButton),
                           true);
    // The count rose after the payment, so the price is redrawn here: after the first refill it
    // goes from 20 to 30.
    UpdateDiaButton();
    if (!events) return;
    sdk::Properties complete = sdk::NoProperties();
    complete["charge_type"] = "dia";
    complete["energy_charge_amount"] = int32_t(DIA_ENERGY_QTY);
    complete["energy_balance_after"] = SavedEnergy();
    complete["diamond_spent"] = cost;
    // The state at opening, not at this tap, so a second refill in the same visit reports the same
    // value.
    complete["energy_was_empty"] = _wasEmpty;
    events->SendEvent("te_energy_charge_complete", complete);
    sdk::Properties use = sdk::NoProperties();
    use["use_purpose"] = PLACEMENT_KEY;
    use["diamond_amount"] = cost;
    use["diamond_balance_after"] = SavedDia();
    use["related_item_id"] = "Energy";
    events->SendEvent("te_diamond_use", use);
}

void UI_EnergyShop::OnAdRefill() {
    if (AdView() >= MAX_AD_VIEW_COUNT) return;
    // Fixed before the ad starts, so the grant and both events use the amount offered at the tap
    // even if the counter changes meanwhile.
    const int64_t amount = GetEnergyQty();
    const RewardItem reward(RewardType::Energy, "", amount);
    EventManager* events = Main::Event();
    if (events) {
        events->SetAdProperty(AdsProperty(PLACEMENT_KEY, TimeUtilities::TimeCurrent(), "Energy", amount));
        sdk::Properties start = sdk::NoProperties();
        start["charge_type"] = "ad";
        start["trigger_reason"] = _reason;
        start["diamond_charge_cost"] = GetDiaCost();
        start["energy_charge_amount"] = amount;
        events->SendEvent("te_energy_charge_start", start);
    }
    // The shop may be destroyed before the ad reports back. The callback therefore holds a weak
    // reference and copies of its values, and does not capture this.
    eng::WeakRef<UI_EnergyShop> self(this);
    const bool wasEmpty = _wasEmpty;
    ShowAds([self, reward, amount, wasEmpty] {
        UI_EnergyShop* shop = self.Get();
        // Goes to the preferences directly instead of through SetAdView, so the view is counted
        // even without the shop. The count is read again here, not carried over from the tap.
        if (SimplePrefs* prefs = Prefs::Get<SimplePrefs>())
            prefs->Set<int32_t>(AD_VIEW_KEY, prefs->Get<int32_t>(AD_VIEW_KEY, 0) + 1);
        if (EnergyManager* energy = Main::Energy()) energy->AddEnergy(amount);
        // Without a shop the icons start from the screen centre.
        ItemCollector::Collect(reward, RewardOrigin::Of(shop ? shop->_adButton : nullptr), true);
        if (shop) shop->UpdateAdButton();
        EventManager* events = Main::Event();
        if (!events) return;
        sdk::Properties complete = sdk::NoProperties();
        complete["charge_type"] = "ad";
        complete["energy_charge_amount"] = amount;
        complete["energy_balance_after"] = SavedEnergy();
        complete["diamond_spent"] = int32_t(0);
        complete["energy_was_empty"] = wasEmpty;
        events->SendEvent("te_energy_charge_complete", complete);
    });
}

void UI_EnergyShop::Close() {
    // Without this test a second call during closing would open the pack offer again.
    if (GetState() == State::Hidden || GetState() == State::Closing) return;
    UI_Popup::Close();
    // Only 0 or 1 energy leads on to the offer.
    if (SavedEnergy() >= PACK_OFFER_BELOW) return;
    if (UIManager* ui = Main::UI())
        ui->OpenPopup<UI_EnergyPack_Popup>([](UI_EnergyPack_Popup* p) { p->Set(); });
}

void UI_EnergyShop::OnDisable() {
    Unsubscribe();
    UI_Popup::OnDisable();
}
