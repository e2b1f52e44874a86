// The merge bonus drops of ItemController: what a merge onto a normal item may leave beside it.
#include <algorithm>
#include <map>
#include <span>
#include <vector>

#include "board/input/ItemController.h"
#include "board/model/Board.h"
#include "board/model/Cell.h"
#include "board/model/ItemConsume.h"
#include "board/model/ItemManager.h"
#include "board/model/ItemNormal.h"
#include "board/scene/GameContentsManager.h"
#include "board/views/ItemObject.h"
#include "data/DataManager.h"
#include "data/Prefs/OrderPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Transform.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/utilities/RandomPicker.h"
#include "frame/utilities/TimeUtilities.h"

namespace {

constexpr int CONSUME_GROUPS[] = {11, 21, 31};
// Weights are relative and need not add up to 100: here they sum to 52, so group 21 comes up in 47
// of 52 draws, about 90%. Each entry belongs to the group at the same position above.
constexpr float CONSUME_GROUP_WEIGHTS[] = {3, 47, 2};
constexpr int CONSUME_LEVELS[] = {1, 2, 3};
constexpr float CONSUME_LEVEL_WEIGHTS[] = {80, 15, 5};
/// Tool groups a bonus tool is drawn from: Stamp, Scissors, Clock, Dart.
constexpr int FIRST_TOOL_GROUP = 1;
constexpr int LAST_TOOL_GROUP = 4;

eng::Vec3 ViewPositionOf(const Item* item) {
    ItemObject* view = item ? item->GetItemObject() : nullptr;
    return view ? view->GetTransform().Position() : eng::Vec3{};
}

} // namespace

// The finish time is fixed from the current time at creation, so the bubble's minute already runs
// during its flight to the cell.
std::shared_ptr<BubbleData> ItemController::NewDiaBubble() {
    auto bubble = std::make_shared<BubbleData>();
    bubble->bubbleType = BubbleType::Dia;
    bubble->BubbleFinishTime = TimeUtilities::AddMinutes(TimeUtilities::TimeCurrent(), BUBBLE_MINUTES);
    return bubble;
}

// Null data is accepted and gives null, so callers can hand on a failed GetItemData unchecked. The
// flight is not awaited: the returned cell is already taken while the view is still on its way.
Cell* ItemController::SpawnBonus(Item* merged, std::shared_ptr<ItemData> data, eng::Vec3 start) {
    Board* board = merged ? merged->GetBoard() : nullptr;
    if (!board || !data) return nullptr;
    std::shared_ptr<Item> item;
    Cell* cell = nullptr;
    if (!board->TrySpawnItem(merged->Index(), std::move(data), item, cell)) return nullptr;
    board->PlaySpawnAnimationAsync(item, cell, start).Forget("Board.PlaySpawnAnimationAsync");
    return cell;
}

void ItemController::BonusItem(ItemNormal* merged, eng::Vec3 mergePosition) {
    Board* board = merged ? merged->GetBoard() : nullptr;
    if (!board) return;
    // Counted before the level test, so merges of low items also bring the guaranteed consumable
    // closer, though only a merge to level 4 or higher can pay it out.
    board->MergeCount += 1;
    const int value = merged->Value();
    if (value < BONUS_MIN_LEVEL) return;
    if (!CanMakeBonus(merged)) return;
    // A guaranteed consumable replaces the random roll, so one merge does not give both.
    if (ConfirmedConsumeItem(merged, mergePosition)) return;
    // Levels 4 and 5 use the low weights, 6 and up the high ones. Each set adds up to 100, so a
    // merge to level 5 leaves nothing in 90 of 100 cases, and a plain copy has weight 0 there.
    const auto& weights = value < HIGH_BONUS_LEVEL ? _lowLevelProbability : _highLevelProbability;
    switch (RandomPicker::PickIndex(std::span<const float>(weights.data(), weights.size()))) {
    case 1:
        BonusMagicItemBubble(merged);
        break;
    case 2:
        BonusBubbleItem(merged);
        break;
    case 3:
        BonusConsumeItem(merged);
        break;
    case 4:
        BonusDoubleItem(merged);
        break;
    default:
        break;
    }
}

bool ItemController::CanMakeBonus(ItemNormal* merged) {
    GameContentsManager* contents = Main::GameContents();
    if (contents && contents->IsUnlockedContents(GameContentsManager::BUBBLE_TUTORIAL)) return true;
    OrderPrefs* orders = Prefs::Get<OrderPrefs>();
    // Wave 6 with order index 8 is too early, index 9 qualifies, and from wave 7 on the index no
    // longer matters. On a full board no cell comes back, so the tutorial is not started and a
    // later merge tries again.
    if (orders && (orders->CurrentWave() > BUBBLE_INTRO_WAVE ||
                   (orders->CurrentWave() == BUBBLE_INTRO_WAVE &&
                    orders->CurrentOrderIdx() >= BUBBLE_INTRO_ORDER_INDEX)))
        if (Cell* cell = BonusBubbleItem(merged); cell && contents) contents->CheckBubbleTutorial(cell);
    return false;
}

bool ItemController::ConfirmedConsumeItem(ItemNormal* merged, eng::Vec3 mergePosition) {
    Board* board = merged ? merged->GetBoard() : nullptr;
    ItemManager* items = Main::Item();
    // The count may run past 150: it stays there while no consumable is on the board or no cell is
    // free, and the next merge of sufficient level tries again.
    if (!board || !items || board->MergeCount < CONFIRMED_CONSUME_MERGES) return false;
    std::vector<std::shared_ptr<ItemConsume>> consumables = items->GetItems<ItemConsume>();
    if (consumables.empty()) return false;
    std::map<int, int> perGroup;
    std::vector<int> order;
    for (const auto& consume : consumables)
        if (perGroup[consume->Group()]++ == 0) order.push_back(consume->Group());
    int most = 0;
    for (const auto& [group, count] : perGroup)
        most = std::max(most, count);
    std::vector<int> candidates;
    for (int group : order)
        if (perGroup[group] == most) candidates.push_back(group);
    // Ties are broken at random. With two items of group 11, two of 21 and one of 31, most is 2
    // and the draw is between 11 and 21. The spawned item has level 1.
    const int group = candidates[size_t(eng::Random::Range(0, int(candidates.size())))];
    if (!SpawnBonus(merged, GetItemData(group, 1), mergePosition)) return false;
    // Reset only after a successful spawn, so a full board does not cost the player the guarantee.
    board->MergeCount = 0;
    return true;
}

void ItemController::BonusMagicItemBubble(ItemNormal* merged) {
    std::shared_ptr<ItemData> data =
        GetItemData(eng::Random::RangeInclusive(FIRST_TOOL_GROUP, LAST_TOOL_GROUP), 1);
    // The bubble is attached before the spawn, so the item is created with it. A missing table row
    // leaves data null, which SpawnBonus turns down.
    if (data) data->bubbleData = NewDiaBubble();
    SpawnBonus(merged, data, ViewPositionOf(merged));
}

Cell* ItemController::BonusBubbleItem(ItemNormal* merged) {
    if (!merged) return nullptr;
    std::shared_ptr<ItemData> data = GetItemData(merged->Group(), merged->Value());
    if (data) data->bubbleData = NewDiaBubble();
    return SpawnBonus(merged, data, ViewPositionOf(merged));
}

void ItemController::BonusConsumeItem(ItemNormal* merged) {
    // Group and level are drawn independently, so each group has the same level odds: 80 in 100
    // for level 1, 15 for level 2 and 5 for level 3.
    const int group = RandomPicker::Pick(std::span<const int>(CONSUME_GROUPS),
                                         std::span<const float>(CONSUME_GROUP_WEIGHTS));
    const int level = RandomPicker::Pick(std::span<const int>(CONSUME_LEVELS),
                                         std::span<const float>(CONSUME_LEVEL_WEIGHTS));
    SpawnBonus(merged, GetItemData(group, level), ViewPositionOf(merged));
}

void ItemController::BonusDoubleItem(ItemNormal* merged) {
    if (!merged) return;
    SpawnBonus(merged, GetItemData(merged->Group(), merged->Value()), ViewPositionOf(merged));
}

void ItemController::BonusEventItem(ItemNormal* merged) {
    GameContentsManager* contents = Main::GameContents();
    if (!merged || !contents || !contents->IsCurrentUnlocked()) return;
    const int value = merged->Value();
    // The roll covers 0 to 99 and passes from 95 up, so 5 merges in 100 give points. This is
    // separate from the BonusItem roll, and one merge may win both.
    if (value < EVENT_BONUS_MIN_LEVEL || eng::Random::RangeInclusive(0, 99) < EVENT_BONUS_ROLL) return;
    const MiniBoardEventType type = contents->CurrentEventType();
    if (type == MiniBoardEventType::None) return;
    RewardItem reward;
    reward.group = int(type);
    reward.value = 1;
    reward.rewardType = RewardType::MiniBoard;
    // The points grow with the merged level up to a cap: level 2 gives 1, level 5 gives 4, and
    // from level 11 on it stays at 10.
    reward.qty = std::min(EVENT_BONUS_MAX, value - 1);
    DataManager* data = Main::Data();
    // The reward is booked before its flight starts, so the animation is only for show. If booking
    // fails, neither the flight nor the update event follows.
    if (!data || !data->AddRewardItem(reward)) return;
    eng::Vec2 start{};
    if (ScreenManager* screen = Main::Screen())
        if (eng::Camera* camera = screen->Camera()) {
            const eng::Vec3 p = camera->WorldToScreenPoint(ViewPositionOf(merged));
            start = {p.x, p.y};
        }
    // The update event waits for the end of the flight, so displays refresh when the points
    // arrive. Without a camera the flight starts at the screen origin.
    auto done = [] { GameEvents::OnMiniBoardUpdated.Raise(); };
    if (collectReward) {
        collectReward(reward, start, done);
    } else {
        eng::Log::Info("[ItemController] No reward flight on this screen");
        done();
    }
}
