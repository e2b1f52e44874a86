/*
 * Runs the roulette from button tap to payout. Both buttons draw a cell index first and lead to
 * SpinRoulette, which locks the popup, grants the prize, advances the spin count and starts the
 * wheel. OnSpinEnd flies the icons, rebuilds the popup for the next round and allows closing
 * again; OnDisable takes over that cleanup if the popup is hidden mid-spin. The spin count from
 * RouletteChecker selects the price, the buttons and the reward table, so Set must run again after
 * each change.
 */
#include "features/UI_Roulette.h"

#include "board/energy/EnergyManager.h"
#include "data/DataManager.h"
#include "data/GameActionType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "features/FeatureText.h"
#include "features/RewardOrigin.h"
#include "features/RouletteChecker.h"
#include "features/RouletteDataSO.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/types/AdsProperty.h"
#include "frame/types/RewardItem.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "hud/ItemCollector.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

namespace {

// Round 0 is the free spin, round 1 the ad spin, and every later round is paid in dia.
const char* RouletteId(int round) {
    return round == 0 ? "free" : round == 1 ? "ad" : "dia";
}

// Without currency data the balance reads 0, which still enables a free spin but no priced one.
int64_t SavedDia() {
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    return currency ? currency->Dia().Value() : 0;
}

// Paused while the wheel turns, because the prize is granted at the start. Each pause needs its
// matching resume, in OnSpinEnd or in OnDisable, or the energy counter stays frozen.
void SetEnergySync(bool on) {
    if (EnergyManager* energy = Main::Energy()) energy->SetNeedUpdate(on);
}

} // namespace

bool UI_Roulette::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    if (eng::GameObject* found = Extensions::FindChild(go, "Body")) _body = &found->GetTransform();
    if (eng::GameObject* found = Extensions::FindChild(go, "frame")) _lightParent = &found->GetTransform();
    _diaButton = Extensions::FindChild<UI_Button>(go, "button_Dia");
    _diaIcon = Extensions::FindChild<UI_Image>(go, "image_Dia");
    _diaQtyText = Extensions::FindChild<UI_Text>(go, "text_DiaQty");
    _adButton = Extensions::FindChild<UI_Button>(go, "button_Ad");
    _remainTimeText = Extensions::FindChild<UI_Text>(go, "text_RemainTime");
    if (_lightParent) _lights = _lightParent->GetGameObject()->GetComponentsInChildren<UI_Image>(true);
    if (!dataSo) dataSo = RouletteDataSO::Load();
    if (_diaButton) _diaButton->SetEvent(this, &UI_Roulette::OnDiaButton);
    if (_adButton) _adButton->SetEvent(this, &UI_Roulette::OnAdButton);
    return true;
}

// With 8 cells, index 3 gives 45 * 3 + 1440 = 1575 degrees. The lower bound of 1 avoids dividing
// by zero for an empty wheel.
float UI_Roulette::TargetAngle(int index, int cellCount) {
    return 360.0f / float(std::max(1, cellCount)) * float(index) + FULL_TURNS_DEGREES;
}

// Rebuilds the popup for the current spin count. It also replaces the cells, so an index or cell
// pointer taken earlier belongs to the previous wheel.
void UI_Roulette::Set() {
    Initialize();
    const int n = RouletteChecker::CurrentSpinCount();
    const int price = RouletteChecker::GetDiaQty();
    if (_adButton) {
        // The ad button exists only in round 1, that is, after the free spin has been used.
        _adButton->GetGameObject()->SetActive(n == 1);
        _adButton->SetActive(n == 1, true);
    }
    if (_diaIcon) _diaIcon->GetGameObject()->SetActive(price != 0);
    // The same button serves free and paid spins: a price of 0 hides the dia icon and shows the
    // free label in place of a number.
    if (_diaQtyText) _diaQtyText->SetText(price == 0 ? FeatureText::Get("btn_free") : std::to_string(price));
    if (_diaButton) _diaButton->SetActive(SavedDia() >= price, true);
    // Stands in when there is no reward table, so the wheel comes out empty and both button
    // handlers return at once.
    static const std::vector<RewardItem> none;
    const std::vector<RewardItem>& rewards = !dataSo  ? none
                                             : n == 0 ? dataSo->freeRewards
                                             : n == 1 ? dataSo->adRewards
                                                      : dataSo->diaRewards;
    if (_body)
        _cells = GenerateCellsFromData(WHEEL_PARTS, 0)
                     .GenerateUI<RewardItem, RewardItemCell>(
                         rewards, _body,
                         [](const RewardItem& reward, RewardItemCell* cell) { cell->Set(reward); });
}

void UI_Roulette::Update() {
    if (_remainTimeText) _remainTimeText->SetText(TimeUtilities::ToHourMinSec(RouletteChecker::RemainTime()));
}

void UI_Roulette::Close() {
    // Calls during a spin are ignored, not queued; the popup has to be closed again afterwards.
    if (!_canClose) return;
    UI_Popup::Close();
}

void UI_Roulette::OnDiaButton() {
    if (_spinning || _cells.empty()) return;
    // Round and price are read before the spin, because SpinRoulette advances the count and both
    // would then describe the next round.
    const int round = RouletteChecker::CurrentSpinCount();
    const int price = RouletteChecker::GetDiaQty();
    SendStartEvent(round, price);
    DataManager* data = Main::Data();
    // The charge comes before the draw: if it is refused, no prize is picked and the round is not
    // used up.
    if (!data || !data->AddDia(-int64_t(price))) return;
    const int index = eng::Random::Range(0, int(_cells.size()));
    const RewardItem prize = _cells[size_t(index)]->Reward();
    SpinRoulette(index);
    EventManager* events = Main::Event();
    if (!events) return;
    LocalizationManager* locale = Main::Locale();
    sdk::Properties use = sdk::NoProperties();
    use["use_purpose"] = PLACEMENT_KEY;
    use["diamond_amount"] = int32_t(price);
    use["diamond_balance_after"] = SavedDia();
    // A board item is reported by its localized name, and any other reward, or a missing locale
    // manager, by its type name.
    use["related_item_id"] = prize.rewardType == RewardType::BoardItem && locale
                                 ? locale->GetItemNameKr(prize.group, prize.value)
                                 : Enums::ToString(prize.rewardType);
    events->SendEvent("te_diamond_use", use);
}

void UI_Roulette::OnAdButton() {
    if (_spinning || _cells.empty()) return;
    // The prize is drawn before the ad because the ad's properties name it; the callback then
    // spins to that same index.
    const int index = eng::Random::Range(0, int(_cells.size()));
    const RewardItem prize = _cells[size_t(index)]->Reward();
    if (EventManager* events = Main::Event()) {
        const auto [text, total] = events->GetRewardTypes({prize});
        events->SetAdProperty(AdsProperty(PLACEMENT_KEY, TimeUtilities::TimeCurrent(), text, total));
    }
    // The popup may be destroyed, hidden or already spinning when the ad ends, and then no spin
    // starts. The round is not consumed in that case, since only SpinRoulette advances the count.
    eng::WeakRef<UI_Roulette> self(this);
    ShowAds([self, index] {
        UI_Roulette* roulette = self.Get();
        if (roulette && roulette->GetGameObject()->ActiveInHierarchy() && !roulette->_spinning)
            roulette->SpinRoulette(index);
    });
}

void UI_Roulette::SpinRoulette(int index) {
    // Tested before any state changes, so a bad index cannot leave the popup locked.
    if (index < 0 || index >= int(_cells.size())) return;
    if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::Roulette, 1);
    _canClose = false;
    _spinning = true;
    if (_diaButton) _diaButton->SetActive(false, true);
    if (_adButton) _adButton->SetActive(false, true);
    LightAnimation();
    const RewardItem prize = _cells[size_t(index)]->Reward();
    // Kept for OnDisable, which has no cell index to work from if the spin is cut short.
    _prize = prize;
    // The counter is paused before the grant; the other way round, an energy prize could show
    // before the wheel stops.
    SetEnergySync(false);
    if (DataManager* data = Main::Data()) data->AddRewardItem(prize);
    // The completion event is sent before the count moves on, so its round and price are those of
    // this spin.
    const int round = RouletteChecker::CurrentSpinCount();
    SendCompleteEvent(round, RouletteChecker::GetDiaQty(), prize);
    RouletteChecker::SetCurrentSpinCount(round + 1);
    if (_body) {
        _spin.Kill();
        // The angle uses the size of the current wheel, which stays in place until OnSpinEnd calls
        // Set.
        _spin = eng::Tweens::LocalRotate(*_body, {0, 0, TargetAngle(index, int(_cells.size()))},
                                         SPIN_DURATION, eng::RotateMode::Full)
                    .SetEase(eng::Ease::OutQuad)
                    .SetUpdate(true)
                    .SetLink(GetGameObject())
                    .OnComplete([this, index] { OnSpinEnd(index); });
    }
    if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>()) log->Action(GameActionType::SPIN_ROULETTE, "", 1);
    // With no wheel there is no tween to finish the spin, so it ends here, or the popup would stay
    // locked.
    if (!_body) OnSpinEnd(index);
}

// Only the icons are handled here; the prize itself was booked by SpinRoulette and must not be
// added again.
void UI_Roulette::OnSpinEnd(int index) {
    SetEnergySync(true);
    _spinning = false;
    // The cell is read before Set, which replaces the cells with those of the next round.
    if (index >= 0 && index < int(_cells.size())) {
        RewardItemCell* cell = _cells[size_t(index)];
        ItemCollector::Collect(cell->Reward(), RewardOrigin::Of(cell), true);
    }
    Set();
    _canClose = true;
}

void UI_Roulette::OnDisable() {
    // Hidden mid-spin (the scene went away): the prize is already granted; its icons still fly and the energy
    // counter and the close button work again.
    if (_spinning) {
        _spinning = false;
        _spin.Kill();
        SetEnergySync(true);
        _canClose = true;
        // Uses the saved prize and the screen centre, since the cells are being hidden along with
        // the popup.
        ItemCollector::Collect(_prize, RewardOrigin::ScreenCentre(), true);
    }
    // The light callbacks hold a plain this pointer, so the sequence is stopped even when no spin
    // is running.
    _sequence.Kill();
    UI_Popup::OnDisable();
}

// A negative parity sets all lights to the given state. With parity 0 or 1 the flag is ignored:
// lights whose index has that remainder are lit and the rest go dark, so parity 1 on five lights
// lights 1 and 3.
void UI_Roulette::SetLights(bool on, int parity) {
    for (size_t i = 0; i < _lights.size(); ++i)
        _lights[i]->GetGameObject()->SetActive(parity < 0 ? on : int(i % 2) == parity);
}

void UI_Roulette::LightAnimation() {
    _sequence.Kill();
    if (_lights.empty()) return;
    SetLights(false, -1);
    _sequence = eng::Tweens::Sequence().SetLink(GetGameObject());
    // With three blinks 0.4 s apart, the odd lights show at 0, 0.8 and 1.6 s and the even ones at
    // 0.4, 1.2 and 2.0 s.
    for (int k = 0; k < BLINK_COUNT; ++k) {
        _sequence.InsertCallback(2 * BLINK_INTERVAL * float(k), [this] { SetLights(true, 1); });
        _sequence.InsertCallback(2 * BLINK_INTERVAL * float(k) + BLINK_INTERVAL,
                                 [this] { SetLights(true, 0); });
    }
    // The sweep starts at 2 * 0.4 * 3 = 2.4 s with all lights off, then lights one more every 0.2
    // s. Light 8 comes on at 4.0 s, as the wheel stops; further lights follow after that.
    const float sweep = 2 * BLINK_INTERVAL * float(BLINK_COUNT);
    _sequence.InsertCallback(sweep, [this] { SetLights(false, -1); });
    for (size_t i = 0; i < _lights.size(); ++i)
        _sequence.InsertCallback(sweep + SEQUENTIAL_INTERVAL * float(i), [this, i] {
            if (i < _lights.size()) _lights[i]->GetGameObject()->SetActive(true);
        });
}

void UI_Roulette::SendStartEvent(int round, int price) const {
    EventManager* events = Main::Event();
    if (!events) return;
    sdk::Properties p = sdk::NoProperties();
    p["roulette_id"] = RouletteId(round);
    p["roulette_round"] = int32_t(round);
    p["spin_cost_amount"] = int32_t(price);
    // The spin count is 0 only before the day's first spin, so the round alone answers this.
    p["is_first_spin_today"] = round == 0;
    events->SendEvent("te_roulette_spin_start", p);
}

void UI_Roulette::SendCompleteEvent(int round, int price, const RewardItem& prize) const {
    EventManager* events = Main::Event();
    if (!events) return;
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    sdk::Properties p = sdk::NoProperties();
    p["roulette_id"] = RouletteId(round);
    p["roulette_round"] = int32_t(round);
    p["roulette_round_after"] = int32_t(round + 1);
    p["spin_cost_amount"] = int32_t(price);
    const sdk::Properties reward = events->GetRewardDictionary(prize);
    // The reward's own fields are merged into the event, so a key set further down would overwrite
    // one of the same name.
    for (const auto& [key, value] : reward.items())
        p[key] = value;
    p["is_new_item_for_collection"] =
        prize.rewardType == RewardType::BoardItem && log && !log->IsRegisteredItem(prize.group, prize.value);
    p["is_round_unlocked"] = round < 2;
    // SpinRoulette logs the spin after sending this event, so the current spin is not yet in the
    // total.
    p["total_spin_count_lifetime"] = log ? log->GetCumulativeCount(GameActionType::SPIN_ROULETTE, "") : 0;
    // Reported as the session counter reads; nothing in the game advances it yet.
    p["spin_count_in_session"] = events->SessionRouletteTime();
    events->SendEvent("te_roulette_spin_complete", p);
}
