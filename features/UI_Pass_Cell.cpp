/*
 * Draws one pass step and pays out its two reward tiers. Set binds a row and paints it, and the
 * click handlers check the claim conditions before passing the row to Grant. Grant books the
 * rewards, records the claim in PassPrefs, reports it and raises OnPassRewarded; the handler then
 * repaints the cell from the saved state. Claimed state is not stored in the cell but read from
 * PassPrefs each time, so a repaint after a claim is enough to keep the view right. Premium claims
 * on the attendance track go through an ad first.
 */
#include "features/UI_Pass_Cell.h"

#include <vector>

#include "data/DataManager.h"
#include "data/GameActionType.h"
#include "data/PassProperty.h"
#include "data/PassType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/PassPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "features/FeatureText.h"
#include "features/RewardOrigin.h"
#include "frame/assets/GameResLoader.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/types/AdsProperty.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "hud/ItemCollector.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"
#include "ui/UI_ToastMessage.h"
#include "ui/UIManager.h"

namespace {

// Returns a reference into the row, not a copy, so the row has to outlive its use.
const std::vector<RewardItem>& RewardsOf(const PassProperty& row, RewardTier tier) {
    return tier == RewardTier::Premium ? row.premiumRewards : row.normalRewards;
}

/// The first reward's icon, and its quantity only above 1.
void ShowFirst(const std::vector<RewardItem>& rewards, UI_Image* image, UI_Text* qty) {
    // An empty list leaves the image and quantity as they were, so a reused cell keeps what it
    // showed before.
    if (rewards.empty()) return;
    const RewardItem& first = rewards.front();
    if (image) image->SetSprite(GameResLoader::Item(first));
    if (!qty) return;
    // A quantity of 1 hides the label, while 5 shows it with the text "5".
    qty->GetGameObject()->SetActive(first.qty > 1);
    qty->SetText(fmt::format("{0}", first.qty));
}

void SetShown(eng::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Grant calls this after SetRewarded, so the two claimed-step counts are read with the current
// claim already recorded.
void SendClaimEvent(const PassProperty& row, RewardTier tier) {
    EventManager* events = Main::Event();
    PassPrefs* passes = Prefs::Get<PassPrefs>();
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    if (!events || !passes) return;
    const char* name = nullptr;
    switch (row.type) {
    case PassType::Attendance:
        name = "te_attendance_pass_claim";
        break;
    case PassType::Level:
        name = "te_level_pass_claim";
        break;
    case PassType::Merge:
        name = "te_merge_pass_claim";
        break;
    case PassType::Order:
        name = "te_order_pass_claim";
        break;
    // A type outside the four tracks has no event name and sends nothing.
    default:
        return;
    }
    // Without an action log the counts are reported as 0 instead of dropping the event.
    const auto count = [log](GameActionType type) { return log ? log->GetActionCount(type, "") : 0; };
    sdk::Properties p = sdk::NoProperties();
    p["is_premium_reward"] = tier == RewardTier::Premium;
    p["pass_rewards"] = events->GetRewardsArray(RewardsOf(row, tier));
    p["claimed_steps_count_normal"] = passes->GetClaimedCountByTier(row.type, RewardTier::Normal);
    p["claimed_steps_count_premium"] = passes->GetClaimedCountByTier(row.type, RewardTier::Premium);
    switch (row.type) {
    case PassType::Attendance:
        p["attendance_day"] = row.index;
        p["total_attendance_days"] = count(GameActionType::LOGIN);
        break;
    case PassType::Level:
        p["pass_step"] = row.index;
        p["required_level"] = row.goal;
        p["total_pass_step"] = passes->GetPassCount(row.type);
        break;
    case PassType::Merge:
        p["pass_step"] = row.index;
        p["required_merge_count"] = row.goal;
        p["current_merge_count"] = count(GameActionType::MERGE);
        p["total_pass_step"] = passes->GetPassCount(row.type);
        break;
    // Only the order track gets here, because the first switch has already returned for types it
    // does not know.
    default:
        p["pass_step"] = row.index;
        p["total_order_completed"] = count(GameActionType::ORDER_COMPLETE);
        p["total_pass_step"] = passes->GetPassCount(row.type);
        break;
    }
    events->SendEvent(name, p);
}

/// Books and flies the tier's rewards, marks them claimed and tells the pass screens.
void Grant(const PassProperty& row, RewardTier tier, eng::Vec3 origin) {
    // This check makes a claim single: a second call for the same type, tier and index returns
    // before anything is booked. The ad path relies on it, since the step's state may change
    // between the tap and the end of the ad.
    PassPrefs* passes = Prefs::Get<PassPrefs>();
    if (!passes || passes->IsRewarded(row.type, tier, row.index)) return;
    DataManager* data = Main::Data();
    for (const RewardItem& reward : RewardsOf(row, tier)) {
        if (data) data->AddRewardItem(reward);
        ItemCollector::Collect(reward, origin, true);
    }
    // The claim is recorded before the event and the signal. The event reads the claimed counts,
    // and listeners such as the page's AutoScroll ask which steps are still claimable, so raising
    // earlier would make them find this one again.
    passes->SetRewarded(row.type, tier, row.index);
    SendClaimEvent(row, tier);
    GameEvents::OnPassRewarded.Raise();
}

} // namespace

// Children are bound by name, once the base call succeeds. The drawing methods test these
// pointers, so a template lacking one of the children still paints the rest.
bool UI_Pass_Cell::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _textIndex = Extensions::FindChild<UI_Text>(go, "text_Index");
    _imageNormal = Extensions::FindChild<UI_Image>(go, "image_Normal");
    _textNormal = Extensions::FindChild<UI_Text>(go, "normal_qty");
    _imagePremium = Extensions::FindChild<UI_Image>(go, "image_Premium");
    _textPremium = Extensions::FindChild<UI_Text>(go, "premium_qty");
    _buttonNormal = Extensions::FindChild<UI_Button>(go, "button_Normal");
    _buttonPremium = Extensions::FindChild<UI_Button>(go, "button_Premium");
    _normalCompleteTr = Extensions::FindChild(go, "cell_NormalComplete");
    _premiumCompleteTr = Extensions::FindChild(go, "cell_PremiumComplete");
    _premiumLock = Extensions::FindChild(go, "lock_Premium");
    _lockTr = Extensions::FindChild(go, "Lock");
    _passPrefs = Prefs::Get<PassPrefs>();
    return true;
}

// False also when no row is bound, so callers that need a row must test _property themselves.
bool UI_Pass_Cell::IsNormalRewarded() const {
    return _property && _passPrefs &&
           _passPrefs->IsRewarded(_property->type, RewardTier::Normal, _property->index);
}

bool UI_Pass_Cell::IsPremiumRewarded() const {
    return _property && _passPrefs &&
           _passPrefs->IsRewarded(_property->type, RewardTier::Premium, _property->index);
}

bool UI_Pass_Cell::IsRewardable() const {
    return _property && _passPrefs && _passPrefs->IsRewardable(*_property, _isPassPurchased);
}

// With progress 12, a goal of 10 or 12 is reached and a goal of 15 is not. The page computes the
// drawn lock from the opposite comparison, progress < goal.
bool UI_Pass_Cell::IsReached() const {
    return _property && _passPrefs && _passPrefs->GetProgress(_property->type) >= _property->goal;
}

// Binds the cell to a row and repaints it; it can run again on the same cell with another row. A
// null row returns early: the old picture stays, but the click handlers then do nothing.
void UI_Pass_Cell::Set(std::shared_ptr<const PassProperty> property, bool isLocked, bool isPassPurchased) {
    Initialize();
    _property = std::move(property);
    _isPassPurchased = isPassPurchased;
    if (!_property) return;
    if (_textIndex) _textIndex->SetText(fmt::format("{0}", _property->goal));
    // The flag only drives the picture. Whether a claim is allowed is decided at the tap by
    // IsReached, from the current progress.
    SetShown(_lockTr, isLocked);
    UpdateNormal();
    UpdatePremium(isPassPurchased);
    // Old handlers are removed first, so that binding the cell again does not leave several on one
    // button.
    if (_buttonNormal) _buttonNormal->RemoveAllEvents()->SetEvent(this, &UI_Pass_Cell::OnClickNormal);
    if (_buttonPremium) _buttonPremium->RemoveAllEvents()->SetEvent(this, &UI_Pass_Cell::OnClickPremium);
}

// Needs a bound row. It refreshes the claimed marks and buttons of both tiers, not just the normal
// one.
void UI_Pass_Cell::UpdateNormal() {
    ShowFirst(_property->normalRewards, _imageNormal, _textNormal);
    const bool normalClaimed = IsNormalRewarded();
    const bool premiumClaimed = IsPremiumRewarded();
    if (_buttonNormal) _buttonNormal->SetActive(!normalClaimed, false);
    if (_buttonPremium) _buttonPremium->SetActive(!premiumClaimed, false);
    SetShown(_normalCompleteTr, normalClaimed);
    SetShown(_premiumCompleteTr, premiumClaimed);
}

void UI_Pass_Cell::UpdatePremium(bool isPassPurchased) {
    // A step without premium rewards is reported but still drawn; ShowFirst then leaves the
    // premium image untouched.
    if (_property->premiumRewards.empty())
        eng::Log::ErrorF("[UI_Pass_Cell] The pass step {} has no premium reward", _property->index);
    ShowFirst(_property->premiumRewards, _imagePremium, _textPremium);
    const bool claimed = IsPremiumRewarded();
    if (_buttonPremium) _buttonPremium->SetActive(!claimed, false);
    // On the attendance track the lock stays until this step's reward is claimed, because each
    // claim there takes its own ad. On the other tracks buying the pass removes it from every step
    // at once.
    const bool lockShown = _property->type == PassType::Attendance ? !claimed : !isPassPurchased;
    SetShown(_premiumLock, lockShown);
    SetShown(_premiumCompleteTr, claimed);
}

void UI_Pass_Cell::OnClickNormal() {
    // The goal is tested here too, not only by the lock drawn over an unreached step.
    if (!_property || IsNormalRewarded() || !IsReached()) return;
    Grant(*_property, RewardTier::Normal, RewardOrigin::Of(_buttonNormal));
    UpdateNormal();
}

// The order of tests matters: a claimed or unreached step ignores the tap, and only a reached step
// of an unbought pass shows the purchase toast. The toast sorts one above the current popup order.
void UI_Pass_Cell::OnClickPremium() {
    if (!_property || !_passPrefs || IsPremiumRewarded() || !IsReached()) return;
    if (!_passPrefs->IsPurchased(_property->type)) {
        UIManager* ui = Main::UI();
        if (UI_ToastMessage* toast = ui ? ui->Instantiate<UI_ToastMessage>(true) : nullptr)
            toast->SetSimpleText(FeatureText::Get(PURCHASE_ALERT_KEY), ui->PopupOrder() + 1);
        return;
    }
    if (_property->type != PassType::Attendance) {
        GrantPremium();
        return;
    }
    // The ad's placement and rewards are set before ShowAds, so they are in place when the ad
    // starts.
    if (EventManager* events = Main::Event()) {
        const auto [text, total] = events->GetRewardTypes(_property->premiumRewards);
        events->SetAdProperty(
            AdsProperty(ATTENDANCE_AD_PLACEMENT, TimeUtilities::TimeCurrent(), text, total));
    }
    // The callback may run after the cell is gone or bound to another row. The weak reference
    // covers the first case, and the shared pointer keeps the row alive for the grant in both.
    eng::WeakRef<UI_Pass_Cell> self(this);
    std::shared_ptr<const PassProperty> row = _property;
    ShowAds([self, row] {
        UI_Pass_Cell* cell = self.Get();
        // The cell may show another step by now; the claim is the one the ad was watched for.
        if (cell && cell->_property == row) {
            cell->GrantPremium();
            return;
        }
        // No cell shows this row any more, so the icons start from the screen centre and nothing
        // is repainted here.
        Grant(*row, RewardTier::Premium, RewardOrigin::ScreenCentre());
    });
}

void UI_Pass_Cell::GrantPremium() {
    Grant(*_property, RewardTier::Premium, RewardOrigin::Of(_buttonPremium));
    // True is correct here: both paths to this method have passed the IsPurchased test in
    // OnClickPremium.
    UpdatePremium(true);
}
