/*
 * Sends each request of the screen elements to the function plugged into the matching static hook,
 * or to a fallback when that hook is empty. Clicks, rewarded ads and item lookups have a working
 * fallback, the popup openers log a warning, and the input switches do nothing. The hooks are
 * shared by the whole program, so a replacement stays in effect until it is overwritten or Reset
 * is called.
 */
#include "ui/UiServices.h"

#include "data/BoardItemProperty.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "engine/base/Log.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/Main.h"
#include "frame/managers/SFXType.h"
#include "services/ads/ADS.h"

namespace {

// Without an audio manager the sound is skipped, but the vibration still happens.
void DefaultClick() {
    if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::Spawn, 1);
    Haptic::Weak();
}

} // namespace

void UiServices::PlayClick() {
    if (playClickEffect)
        playClickEffect();
    else
        DefaultClick();
}

// The callback is moved into one of the two branches, so the hook or the ad layer alone is
// responsible for answering it.
void UiServices::ShowRewardVideoOrFail(std::function<void(bool)> onResult) {
    if (showRewardVideo)
        showRewardVideo(std::move(onResult));
    else
        ADS::ShowRewardVideo(std::move(onResult));
}

void UiServices::ShowItemInformation(const BoardItemProperty* property) {
    if (openItemInformation)
        openItemInformation(property);
    else
        eng::Log::Warning("[UiServices] no item information popup to open");
}

// A plugged-in lookup has the last word: its null is returned as it is, without trying the table.
// Otherwise a missing data manager or table also gives null, so callers must check the result.
const BoardItemProperty* UiServices::ItemProperty(int group, int value) {
    if (findItemProperty) return findItemProperty(group, value);
    DataManager* data = Main::Data();
    const ItemDataSO* table = data ? data->ItemDataSo() : nullptr;
    return table ? table->GetProperty(group, value) : nullptr;
}

// The check is needed because calling an empty std::function throws.
void UiServices::SetBoardInputAllowed(bool allow) {
    if (setBoardInput) setBoardInput(allow);
}

void UiServices::SetDecorationInputAllowed(bool allow) {
    if (setDecorationInput) setDecorationInput(allow);
}

void UiServices::ShowLevelReward() {
    if (openLevelReward)
        openLevelReward();
    else
        eng::Log::Warning("[UiServices] no level reward popup to open");
}

void UiServices::ShowEnergyShop(std::string_view reason) {
    if (openEnergyShop)
        openEnergyShop(reason);
    else
        eng::Log::Warning("[UiServices] no energy shop to open");
}

void UiServices::ShowShop(int tab) {
    if (openShop)
        openShop(tab);
    else
        eng::Log::Warning("[UiServices] no shop to open");
}

void UiServices::ShowSettings() {
    if (openSettings)
        openSettings();
    else
        eng::Log::Warning("[UiServices] no settings popup to open");
}

void UiServices::ShowDailyQuest() {
    if (openDailyQuest)
        openDailyQuest();
    else
        eng::Log::Warning("[UiServices] no daily quest popup to open");
}

// A hook added to the class has to be cleared here too, or a replacement set by one test stays
// active in the next.
void UiServices::Reset() {
    playClickEffect = {};
    showRewardVideo = {};
    openItemInformation = {};
    findItemProperty = {};
    setBoardInput = {};
    setDecorationInput = {};
    openLevelReward = {};
    openEnergyShop = {};
    openShop = {};
    openSettings = {};
    openDailyQuest = {};
}
