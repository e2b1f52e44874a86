#include "ui/UiServices.h"

#include <fmt/format.h>

#include "data/BoardItemProperty.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/Parse.h"
#include "frame/assets/ResourceManager.h"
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

std::shared_ptr<const eng::Sprite> FindSprite(const std::string& name) {
    if (ResourceManager* resources = Main::Resource()) return resources->GetSprite(name);
    return eng::Assets::FindSpriteShared(name);
}

bool ParseGroupValue(std::string_view text, int& group, int& value) {
    size_t underscore = text.find('_');
    if (underscore == std::string_view::npos) return false;
    auto g = eng::ParseInt32(text.substr(0, underscore));
    std::string_view rest = text.substr(underscore + 1);
    auto v = eng::ParseInt32(rest.substr(0, rest.find('_')));
    if (!g || !v) return false;
    group = *g;
    value = *v;
    return true;
}

std::shared_ptr<const eng::Sprite> DefaultIcon(RewardType type, std::string_view groupValue) {
    switch (type) {
    case RewardType::Gold:
        return FindSprite("ICON_GOLD");
    case RewardType::Energy:
        return FindSprite("ICON_ENERGY");
    case RewardType::Dia:
        return FindSprite("ICON_DIA");
    case RewardType::Exp:
        return FindSprite("ICON_EXP");
    case RewardType::BoardItem:
    case RewardType::MiniBoard: {
        int group = 0, value = 0;
        if (!ParseGroupValue(groupValue, group, value)) return nullptr;
        if (const BoardItemProperty* row = UiServices::ItemProperty(group, value))
            return FindSprite(row->destroy ? row->resource + "_c" : row->resource);
        return FindSprite(fmt::format("item_{}_{}", group, value));
    }
    default:
        return nullptr;
    }
}

} // namespace

void UiServices::PlayClick() {
    if (PlayClickEffect)
        PlayClickEffect();
    else
        DefaultClick();
}

void UiServices::ShowRewardVideoOrFail(std::function<void(bool)> onResult) {
    if (ShowRewardVideo)
        ShowRewardVideo(std::move(onResult));
    else
        ADS::ShowRewardVideo(std::move(onResult));
}

void UiServices::ShowItemInformation(const BoardItemProperty* property) {
    if (OpenItemInformation)
        OpenItemInformation(property);
    else
        eng::Log::Warning("[UiServices] no item information popup to open");
}

const BoardItemProperty* UiServices::ItemProperty(int group, int value) {
    if (FindItemProperty) return FindItemProperty(group, value);
    DataManager* data = Main::Data();
    const ItemDataSO* table = data ? data->ItemDataSo() : nullptr;
    return table ? table->GetProperty(group, value) : nullptr;
}

std::shared_ptr<const eng::Sprite> UiServices::Icon(RewardType type, std::string_view groupValue) {
    return RewardIcon ? RewardIcon(type, groupValue) : DefaultIcon(type, groupValue);
}

void UiServices::SetDecorationInputAllowed(bool allow) {
    if (SetDecorationInput) SetDecorationInput(allow);
}

void UiServices::ShowLevelReward() {
    if (OpenLevelReward)
        OpenLevelReward();
    else
        eng::Log::Warning("[UiServices] no level reward popup to open");
}

void UiServices::ShowEnergyShop(std::string_view reason) {
    if (OpenEnergyShop)
        OpenEnergyShop(reason);
    else
        eng::Log::Warning("[UiServices] no energy shop to open");
}

void UiServices::ShowShop(int tab) {
    if (OpenShop)
        OpenShop(tab);
    else
        eng::Log::Warning("[UiServices] no shop to open");
}

void UiServices::Reset() {
    PlayClickEffect = {};
    ShowRewardVideo = {};
    OpenItemInformation = {};
    FindItemProperty = {};
    RewardIcon = {};
    SetDecorationInput = {};
    OpenLevelReward = {};
    OpenEnergyShop = {};
    OpenShop = {};
}
