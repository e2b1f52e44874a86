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

const BoardItemProperty* UiServices::ItemProperty(int group, int value) {
    if (findItemProperty) return findItemProperty(group, value);
    DataManager* data = Main::Data();
    const ItemDataSO* table = data ? data->ItemDataSo() : nullptr;
    return table ? table->GetProperty(group, value) : nullptr;
}

void UiServices::SetBoardInputAllowed(bool allow) {
    if (setBoardInput) setBoardInput(allow);
}

void UiServices::SetDecorationInputAllowed(bool allow) {
    if (setDecorationInput) setDecorationInput(allow);
}

void UiServices::Reset() {
    playClickEffect = {};
    showRewardVideo = {};
    openItemInformation = {};
    findItemProperty = {};
    setBoardInput = {};
    setDecorationInput = {};
}
