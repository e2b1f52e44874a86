/*
 * Keeps the level text, experience fill and reward badge in step with the player's record. Set
 * moves the subscriptions to the current PlayPrefs and then calls the handlers by hand, so the
 * widget is filled before any change arrives. The handlers ignore their argument and read the
 * values afresh. _prefs marks the record subscribed to, so Unsubscribe has to run before it is
 * replaced.
 */
#include "hud/UI_LevelInfo.h"

#include <string>

#include "data/DataManager.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "hud/UI_TopInfo.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"
#include "ui/UiServices.h"

bool UI_LevelInfo::Initialize() {
    if (!UI_Button::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _effect = Extensions::FindChild(go, "effect_Glow");
    _progress = Extensions::FindChild<UI_Image>(go, "Lv_progress");
    _textLevel = Extensions::FindChild<UI_Text>(go, "Lv_text");
    _textReward = Extensions::FindChild<UI_Text>(go, "text_Reward");
    SetEvent(this, &UI_LevelInfo::OnButton);
    return true;
}

void UI_LevelInfo::OnButton() {
    if (UI_TopInfo::ButtonsUnlocked()) UiServices::ShowLevelReward();
}

void UI_LevelInfo::Set() {
    Initialize();
    // Must come before _prefs changes, because it removes the handlers from the record _prefs
    // points at. It also keeps a repeated Set from subscribing twice.
    Unsubscribe();
    _prefs = Prefs::Get<PlayPrefs>();
    if (_prefs) {
        _prefs->Level().OnDisplayValueChanged.Add(this, &UI_LevelInfo::OnLevelChanged);
        _prefs->Exp().OnDisplayValueChanged.Add(this, &UI_LevelInfo::OnExpChanged);
    }
    GameEvents::OnLevelRewardReceived.Add(this, &UI_LevelInfo::UpdateRewardableAlert);
    // The zeros are placeholders that neither handler reads.
    OnLevelChanged(0);
    OnExpChanged(0);
}

void UI_LevelInfo::OnLevelChanged(uint32_t) {
    if (_textLevel && _prefs) _textLevel->SetText(std::to_string(_prefs->Level().DisplayValue()));
    UpdateRewardableAlert();
}

void UI_LevelInfo::OnExpChanged(uint32_t) {
    if (!_progress) return;
    DataManager* data = Main::Data();
    // The ratio comes from DataManager rather than the event; without one the bar is empty.
    _progress->SetFill(data ? data->GetCurrentExpRatio() : 0.0f);
}

void UI_LevelInfo::UpdateRewardableAlert() {
    if (!_textReward || !_prefs) return;
    const int64_t received = ReceivedLevel();
    // Uses the saved value, while the level text uses the display value, so the badge can move
    // before the text does. Saved level 7 with 5 claimed shows "2"; with 7 claimed the badge and
    // glow are hidden.
    const int64_t level = _prefs->Level().Value();
    const bool rewardable = level > received;
    if (eng::Transform* badge = _textReward->GetTransform().Parent())
        badge->GetGameObject()->SetActive(rewardable);
    if (_effect) _effect->SetActive(rewardable);
    _textReward->SetText(std::to_string(level - received));
}

int UI_LevelInfo::ReceivedLevel() {
    SimplePrefs* simple = Prefs::Get<SimplePrefs>();
    return simple ? simple->Get<int32_t>(RECEIVED_LEVEL_KEY, 0) : 0;
}

void UI_LevelInfo::SetReceivedLevel(int level) {
    if (SimplePrefs* simple = Prefs::Get<SimplePrefs>()) simple->Set<int32_t>(RECEIVED_LEVEL_KEY, level);
}

eng::Vec3 UI_LevelInfo::IconPos() const {
    return _progress ? _progress->GetTransform().Position() : GetTransform().Position();
}

void UI_LevelInfo::Unsubscribe() {
    if (_prefs) {
        _prefs->Level().OnDisplayValueChanged.Remove(this, &UI_LevelInfo::OnLevelChanged);
        _prefs->Exp().OnDisplayValueChanged.Remove(this, &UI_LevelInfo::OnExpChanged);
    }
    GameEvents::OnLevelRewardReceived.Remove(this, &UI_LevelInfo::UpdateRewardableAlert);
}

void UI_LevelInfo::OnDestroy() {
    // The records may have gone first (the game shutting down): then there is nothing to leave.
    if (!Prefs::IsInitialized() || Prefs::Get<PlayPrefs>() != _prefs) _prefs = nullptr;
    // With _prefs already cleared, this leaves just the static reward event and touches no record.
    Unsubscribe();
    _prefs = nullptr;
    UI_Button::OnDestroy();
}
