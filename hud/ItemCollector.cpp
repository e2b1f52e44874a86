/*
 * Turns one granted reward into a staggered flight of icons. Collect finds the target element on
 * the current screen, converts it to screen pixels and starts a routine that splits the reward
 * into shares and gives each an icon and a controller. A share is counted when its icon is
 * deactivated, which raises OnItemReceived; the handler added by Install passes it on to the game
 * data. Install therefore has to run before the first reward is collected, or landed shares reach
 * no counter.
 */
#include "hud/ItemCollector.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "board/input/ItemController.h"
#include "board/scene/BoardServices.h"
#include "data/DataManager.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/world/Camera.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/scenes/SceneManagerEx.h"
#include "hud/ItemDisplay.h"
#include "hud/ItemDisplayController.h"
#include "hud/RewardItemGroup.h"
#include "hud/UI_CurrencyInfo.h"
#include "hud/UI_EnergyInfo.h"
#include "hud/UI_GameScene.h"
#include "hud/UI_LevelInfo.h"
#include "hud/UI_OrderList.h"
#include "hud/UI_TopInfo.h"
#include "ui/UI_Scene.h"

namespace {

// Changes no stored data; it only tells listeners of the storage to read their display value
// again.
void RefreshStorage() {
    if (ItemStoragePrefs* storage = Prefs::Get<ItemStoragePrefs>()) storage->OnDisplayValueChanged.Raise();
}

// The parameters are taken by value because the routine is suspended between icons and goes on
// long after Collect has returned.
eng::Task<> CollectRoutine(RewardItem reward, eng::Vec3 start, eng::Vec3 target, bool autoCurve,
                           std::function<void()> onComplete) {
    const std::vector<RewardItem> items = RewardItemGroup(reward).GetGroupItems();
    // Shared with the landing callbacks, so a callback that fires after the routine has ended
    // still writes to valid memory.
    auto landed = std::make_shared<std::vector<bool>>(items.size(), false);
    std::vector<std::shared_ptr<ItemDisplayController>> controllers(items.size());
    std::vector<eng::WeakRef<ItemDisplay>> icons(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        ObjectManager* objects = Main::Object();
        ItemDisplayUI* icon =
            objects ? objects->Instantiate<ItemDisplayUI>(ItemCollector::ICON_TEMPLATE) : nullptr;
        if (!icon) {
            // No icon to fly: this share lands at once.
            ItemDisplay::OnItemReceived.Raise(items[i].rewardType, items[i].qty);
            (*landed)[i] = true;
            continue;
        }
        icon->Set(items[i], start);
        icons[i] = eng::WeakRef<ItemDisplay>(icon);
        // Held in the vector until the routine ends, because the running tweens call back into the
        // controller through a raw pointer.
        controllers[i] = std::make_shared<ItemDisplayController>(icon);
        ItemMoveParams params;
        params.startPos = start;
        params.targetPos = target;
        params.duration = ItemCollector::FLIGHT_DURATION;
        // Only used when autoCurve is false; a straight flight ignores it.
        params.curveStrength = eng::Random::Range(1.0f, 2.0f);
        params.autoCurve = autoCurve;
        const RewardType type = items[i].rewardType;
        // Runs after the icon has gone back to its pool, so the share has already been reported
        // when its flag is set.
        controllers[i]->MoveTo(params, [landed, i, type] {
            (*landed)[i] = true;
            ItemCollector::SFX(type);
        });
        // With an interval of 0.075 and a jitter of 0.05 the icons start 0.025 to 0.125 seconds
        // apart. The lower bound of 0 matters only if the jitter is made larger than the interval.
        // The last icon is followed by no pause.
        if (i + 1 < items.size()) {
            const float wait = std::max(0.0f, ItemCollector::ICON_INTERVAL +
                                                  eng::Random::Range(-ItemCollector::ICON_INTERVAL_JITTER,
                                                                     ItemCollector::ICON_INTERVAL_JITTER));
            co_await eng::Delay(wait);
        }
    }
    auto allLanded = [landed] { return std::ranges::all_of(*landed, [](bool b) { return b; }); };
    float waited = 0;
    // The clock starts once the last icon has been launched, so a long row of icons does not use
    // up the timeout.
    while (!allLanded() && waited < ItemCollector::LANDING_TIMEOUT) {
        co_await eng::NextFrame();
        waited += eng::Time::DeltaTime();
    }
    // An icon whose flight was killed from outside lands where it is: its share still reaches the counter.
    for (size_t i = 0; i < items.size(); ++i) {
        if ((*landed)[i]) continue;
        // Stopped before the icon is given back, so that its old tweens do not go on moving an
        // object the pool may hand out again.
        if (controllers[i]) controllers[i]->Stop();
        if (ItemDisplay* icon = icons[i].Get())
            icon->Destroy();
        else
            ItemDisplay::OnItemReceived.Raise(items[i].rewardType, items[i].qty);
    }
    if (onComplete) onComplete();
}

eng::Vec3 PositionOf(const eng::Transform* t) {
    return t ? t->Position() : eng::Vec3{0, 0, 0};
}

} // namespace

// Depth is dropped because targets and icons live in flat screen space. Without a camera the world
// position is returned unchanged.
eng::Vec3 ItemCollector::ScreenPoint(eng::Vec3 world) {
    ScreenManager* screens = Main::Screen();
    eng::Camera* camera = screens ? screens->Camera() : eng::Camera::Main();
    if (!camera) return world;
    const eng::Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y, 0};
}

// An empty result means there is no screen or top bar. A missing element under an existing top bar
// gives a default vector instead, so the icons still fly.
std::optional<eng::Vec3> ItemCollector::TargetWorldPosition(const UI_Scene* screen, RewardType type) {
    UI_TopInfo* top = screen ? screen->TopHud() : nullptr;
    if (!top) return std::nullopt;
    // Only the board screen has an order strip; on other screens board items and mini board
    // rewards go to the target the screen itself names.
    const auto* board = dynamic_cast<const UI_GameScene*>(screen);
    UI_OrderList* strip = board ? board->OrderList() : nullptr;
    switch (type) {
    case RewardType::Gold:
        return top->GoldInfo() ? top->GoldInfo()->IconPos() : eng::Vec3{};
    case RewardType::Energy:
        return top->EnergyInfo() ? top->EnergyInfo()->IconPos() : eng::Vec3{};
    case RewardType::Dia:
        return top->DiaInfo() ? top->DiaInfo()->IconPos() : eng::Vec3{};
    case RewardType::Exp:
        return top->LevelInfo() ? top->LevelInfo()->IconPos() : eng::Vec3{};
    case RewardType::BoardItem:
        if (strip) return PositionOf(strip->StorageCell());
        return screen->BoardItemTarget().value_or(eng::Vec3{});
    case RewardType::MiniBoard:
        if (strip) return PositionOf(strip->MiniBoardCell());
        return screen->BoardItemTarget().value_or(eng::Vec3{});
    default:
        return eng::Vec3{};
    }
}

void ItemCollector::Collect(const RewardItem& reward, eng::Vec3 startPosition, bool autoCurve,
                            std::function<void()> onComplete) {
    SceneManagerEx* scenes = Main::Scene();
    const std::optional<eng::Vec3> target =
        TargetWorldPosition(scenes ? scenes->SceneUI() : nullptr, reward.rewardType);
    if (!target) {
        // Nothing to fly to: the booked gain still shows, and the caller goes on.
        if (reward.qty > 0) ItemDisplay::OnItemReceived.Raise(reward.rewardType, reward.qty);
        // Here the storage refresh comes before onComplete, while after a flight it comes behind
        // it.
        if (reward.rewardType == RewardType::BoardItem) RefreshStorage();
        if (onComplete) onComplete();
        return;
    }
    // Only the target is converted: the start is already in screen pixels.
    Collect(reward, startPosition, ScreenPoint(*target), autoCurve, std::move(onComplete));
}

void ItemCollector::Collect(const RewardItem& reward, eng::Vec3 startPosition, eng::Vec3 targetPosition,
                            bool autoCurve, std::function<void()> onComplete) {
    if (reward.qty <= 0) return;
    std::function<void()> done = std::move(onComplete);
    // Wraps the caller's callback so that the storage display is refreshed once, after the whole
    // group has landed, and not per icon.
    if (reward.rewardType == RewardType::BoardItem)
        done = [inner = std::move(done)] {
            if (inner) inner();
            RefreshStorage();
        };
    Main::StartRoutine(CollectRoutine(reward, startPosition, targetPosition, autoCurve, std::move(done)));
}

// The vibration comes before the audio check, so it is felt without an audio manager and also for
// types that have no sound.
void ItemCollector::SFX(RewardType type) {
    Haptic::Weak();
    AudioManager* audio = Main::Audio();
    if (!audio) return;
    switch (type) {
    case RewardType::Gold:
        audio->PlaySFX(SFXType::GetCoin);
        break;
    case RewardType::Energy:
        audio->PlaySFX(SFXType::GetEnergy);
        break;
    case RewardType::Dia:
        audio->PlaySFX(SFXType::GetDia);
        break;
    case RewardType::Exp:
        audio->PlaySFX(SFXType::GetExp);
        break;
    default:
        break;
    }
}

void ItemCollector::Install() {
    // Only the address counts: it identifies this subscription. Removing it before adding keeps a
    // single handler when Install runs again; two handlers would advance the display value twice
    // per icon.
    static const int RECEIVER = 0;
    ItemDisplay::OnItemReceived.Remove(&RECEIVER);
    ItemDisplay::OnItemReceived.Add(&RECEIVER, [](RewardType type, int64_t qty) {
        if (DataManager* data = Main::Data()) data->OnItemReceived(type, qty);
    });
    // Passing true for autoCurve makes the icons back straight away from the target and then fly
    // to it in a straight line.
    BoardServices::collect = [](const RewardItem& reward, eng::Vec2 start) {
        Collect(reward, {start.x, start.y, 0}, true);
    };
    ItemController::collectReward = [](const RewardItem& reward, eng::Vec2 start,
                                       std::function<void()> done) {
        Collect(reward, {start.x, start.y, 0}, true, std::move(done));
    };
}
