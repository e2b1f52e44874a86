/*
 * Turns a consumable of the event board into its payout. The reward type is fixed at construction
 * from the group of the item's table row; the payout then reads the amount from the same row,
 * shows it over the view, books it and sends it flying to the HUD.
 */
#include "miniboard/model/MiniBoard_ItemConsume.h"

#include <fmt/format.h>

#include "board/model/ItemConsume.h"
#include "board/views/BoardToast.h"
#include "board/views/ParticleEffects.h"
#include "data/DataManager.h"
#include "engine/world/Camera.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/types/RewardItem.h"
#include "frame/utilities/Enums.h"
#include "hud/ItemCollector.h"

MiniBoard_ItemConsume::MiniBoard_ItemConsume(std::shared_ptr<ItemData> data)
    : MiniBoard_Item(std::move(data)) {
    _type = _prop ? ItemConsume::RewardTypeOfGroup(_prop->group) : RewardType::None;
}

void MiniBoard_ItemConsume::GetConsume() {
    const int64_t amount = _prop ? int64_t(_prop->reward) : 0;
    const eng::Vec3 position = ViewPosition();
    eng::Vec3 screenPoint{};
    if (ScreenManager* screen = Main::Screen())
        if (eng::Camera* camera = screen->Camera()) screenPoint = camera->WorldToScreenPoint(position);
    BoardToast::ShowAt(fmt::format("+{0}", amount), position, TOAST_ORDER);
    RewardItem reward;
    reward.rewardType = _type;
    reward.qty = amount;
    DataManager* data = Main::Data();
    const bool granted = data && data->AddRewardItem(reward);
    if (_type != RewardType::None) ParticleEffects::Spawn("Get" + Enums::ToString(_type), position);
    // The flight runs only for a reward that was booked, while the toast above shows either way.
    if (granted) ItemCollector::Collect(reward, {screenPoint.x, screenPoint.y, 0}, true);
}
