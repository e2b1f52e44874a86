/*
 * Turns a consumable item into its reward when it is collected. The reward kind is fixed from the
 * group during construction; GetConsume takes the amount from the table row, shows it, adds it to
 * the player's data and starts the effects. The view must still be in place, since toast,
 * particles and flying icons all start from its position.
 */
#include "board/model/ItemConsume.h"

#include <fmt/format.h>

#include "board/scene/BoardServices.h"
#include "board/views/BoardToast.h"
#include "board/views/ItemConsumeObject.h"
#include "board/views/ParticleEffects.h"
#include "data/DataManager.h"
#include "engine/world/Camera.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/types/RewardItem.h"

ItemConsumeObject* ItemConsume::Object() const {
    return dynamic_cast<ItemConsumeObject*>(GetItemObject());
}

RewardType ItemConsume::RewardTypeOfGroup(int group) {
    switch (group) {
    case 11:
        return RewardType::Gold;
    case 21:
        return RewardType::Dia;
    case 31:
        return RewardType::Energy;
    default:
        return RewardType::None;
    }
}

void ItemConsume::Construct(Cell* cell, std::shared_ptr<ItemData> data) {
    Item::Construct(cell, std::move(data));
    // Follows the base construction, which sets _prop and the data behind Group(). Group 21 gives
    // Dia, while 22 gives None.
    _rewardType = RewardTypeOfGroup(_prop ? _prop->group : Group());
}

void ItemConsume::GetConsume() {
    const int64_t amount = _prop ? int64_t(_prop->reward) : 0;
    const eng::Vec3 position = ViewPosition();
    // Stays at (0, 0) when there is no screen manager or camera to convert the world position.
    eng::Vec2 start{};
    if (ScreenManager* screen = Main::Screen())
        if (eng::Camera* camera = screen->Camera()) {
            eng::Vec3 point = camera->WorldToScreenPoint(position);
            start = {point.x, point.y};
        }
    BoardToast::ShowAt(fmt::format("+{0}", amount), position, TOAST_ORDER);
    RewardItem reward;
    reward.rewardType = _rewardType;
    reward.qty = amount;
    DataManager* data = Main::Data();
    // Stays false without a data manager, so no icons fly then.
    const bool granted = data && data->AddRewardItem(reward);
    std::string_view name = _rewardType == RewardType::Gold     ? "GetGold"
                            : _rewardType == RewardType::Dia    ? "GetDia"
                            : _rewardType == RewardType::Energy ? "GetEnergy"
                                                                : "";
    if (!name.empty()) ParticleEffects::Spawn(name, position);
    // Reward icons fly only for what was granted.
    if (granted && BoardServices::collect) BoardServices::collect(reward, start);
}

void ItemConsume::GenerateObject() {
    ObjectManager* objects = Main::Object();
    // The view has to be stored first, because SetObject finds it through Object().
    SetItemObject(objects ? objects->Instantiate<ItemConsumeObject>() : nullptr);
    SetObject();
}

void ItemConsume::SetObject() {
    if (ItemConsumeObject* view = Object()) view->Set(this);
}
