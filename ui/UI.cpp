/*
 * Finds an element's layout rectangle on first use and wraps rewarded ads with the bookkeeping
 * around them.
 */
#include "ui/UI.h"

#include "data/GameActionType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frame/managers/Main.h"
#include "ui/UIManager.h"
#include "ui/UiServices.h"

bool UI::Initialize() {
    if (_isInitialized) return false;
    // Set before the work, so a nested call answers false instead of repeating it.
    _isInitialized = true;
    eng::GameObject* go = GetGameObject();
    const auto& children = go->Children();
    if (go->GetComponent<eng::Canvas>() && IsCanvas() && !children.empty())
        _rect = children.front()->GetComponent<eng::RectTransform>();
    else
        _rect = go->GetComponent<eng::RectTransform>();
    return true;
}

void UI::ShowAds(std::function<void()> callback) {
    if (UIManager* ui = Main::UI()) ui->SetAdShowing(true);
    UiServices::ShowRewardVideoOrFail([callback = std::move(callback)](bool rewarded) {
        // Cleared whether or not a reward was earned, or the ad would count as showing forever.
        // The manager is fetched again because it may have gone during the ad.
        if (UIManager* ui = Main::UI()) ui->SetAdShowing(false);
        if (!rewarded) return;
        if (callback) callback();
        if (auto* log = Prefs::Get<ActionLogPrefs>()) log->Action(GameActionType::SHOW_AD, "", 1);
    });
}
