/*
 * Runs badge, finger and tap for the bar's feature buttons, while the subclasses supply the
 * badge's name and condition, the prefs key, the popup and the event. The badge is worked out once
 * in Initialize and again whenever that event is raised; the finger follows the stored tap each
 * time the button is enabled.
 */
#include "meta/UI_MetaFeatureButton.h"

#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/PassPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/core/GameObject.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"
#include "meta/MetaSceneServices.h"

bool UI_MetaFeatureButton::Initialize() {
    if (!UI_Button::Initialize()) return false;
    _alertTr = Extensions::FindChild(GetGameObject(), BadgeName());
    _finger = Extensions::FindChild(GetGameObject(), FINGER);
    SetEvent(this, &UI_MetaFeatureButton::OnClick);
    BadgeEvent().Remove(this, &UI_MetaFeatureButton::RefreshBadge);
    BadgeEvent().Add(this, &UI_MetaFeatureButton::RefreshBadge);
    _followsBadge = true;
    // RefreshBadge calls Initialize in turn; the base call returns false on a repeat, which ends
    // it there instead of recursing.
    RefreshBadge();
    return true;
}

bool UI_MetaFeatureButton::IsClicked() const {
    SimplePrefs* prefs = Prefs::TryGet<SimplePrefs>();
    // Without prefs the button counts as never tapped.
    return prefs && prefs->Get(ClickedKey(), false);
}

void UI_MetaFeatureButton::OnEnable() {
    UI_Button::OnEnable();
    if (_finger) _finger->SetActive(!IsClicked());
}

void UI_MetaFeatureButton::OnClick() {
    OpenPopup();
    if (SimplePrefs* prefs = Prefs::TryGet<SimplePrefs>())
        prefs->Set(ClickedKey(), true);
    if (_finger) _finger->SetActive(false);
}

void UI_MetaFeatureButton::RefreshBadge() {
    Initialize();
    if (_alertTr) _alertTr->SetActive(HasBadge());
}

void UI_MetaFeatureButton::OnDestroy() {
    // BadgeEvent is virtual, so the removal belongs here, while the subclass still exists, and not
    // in this class's destructor.
    if (_followsBadge) BadgeEvent().Remove(this, &UI_MetaFeatureButton::RefreshBadge);
    _followsBadge = false;
    UI_Button::OnDestroy();
}

bool UI_CollectionBookButton::HasBadge() const {
    ActionLogPrefs* log = Prefs::TryGet<ActionLogPrefs>();
    return log && log->HasUnrewardedCollection();
}

// With no hook set the tap opens nothing, yet OnClick still remembers it and hides the finger.
void UI_CollectionBookButton::OpenPopup() {
    if (MetaSceneServices::openCollectionBook) MetaSceneServices::openCollectionBook();
}

eng::Event<>& UI_CollectionBookButton::BadgeEvent() const {
    return GameEvents::OnCollectionReward;
}

// The answer reaches the badge only when RefreshBadge runs, so whatever changes the free spin has
// to raise RouletteChanged.
bool UI_RouletteButton::HasBadge() const {
    return MetaSceneServices::IsFreeSpinAvailable();
}

void UI_RouletteButton::OpenPopup() {
    if (MetaSceneServices::openRoulette) MetaSceneServices::openRoulette();
}

eng::Event<>& UI_RouletteButton::BadgeEvent() const {
    return MetaSceneServices::RouletteChanged;
}

bool UI_PassButton::HasBadge() const {
    PassPrefs* passes = Prefs::TryGet<PassPrefs>();
    return passes && passes->HasAnyRewardable();
}

void UI_PassButton::OpenPopup() {
    if (MetaSceneServices::openPass) MetaSceneServices::openPass();
}

eng::Event<>& UI_PassButton::BadgeEvent() const {
    return GameEvents::OnPassRewarded;
}
