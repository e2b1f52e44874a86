/*
 * Keeps the shared list of board items and runs the board's timed work. Items enter through Add
 * while they are constructed and leave through Remove or RemoveAll, which also let them empty
 * their cells. OnReadyBoard starts routines that check bubbles and unlocking chests for passed
 * finish times, and one that nudges a mergeable pair when nothing has been selected for a while.
 * The bubble and chest lists are weak, so they keep no item alive. Clear stops the routines and
 * drops the lists.
 */
#include "board/model/ItemManager.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "board/input/ItemController.h"
#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/BoardTable.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/model/ItemOrigin.h"
#include "board/scene/BoardServices.h"
#include "board/views/ItemObject.h"
#include "board/views/ParticleEffects.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/utilities/TimeUtilities.h"

namespace {
constexpr int FALLBACK_ORIGIN_VALUE = 4;

// Erases the target and, in the same sweep, entries whose object is already gone. The check loops
// only skip such entries, so this is where they leave the list.
template <class T> void EraseWeak(std::vector<std::weak_ptr<T>>& list, const T* target) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [target](const std::weak_ptr<T>& w) {
                                  auto p = w.lock();
                                  return !p || p.get() == target;
                              }),
               list.end());
}
} // namespace

ItemManager::~ItemManager() {
    GameEvents::OnItemSelect.Remove(this, &ItemManager::OnUserInteraction);
    // Its completion step refers to this manager.
    if (_hintSequence.IsActive()) _hintSequence.Kill(false);
}

void ItemManager::Clear() {
    ContentManager::Clear();
    GameEvents::OnItemSelect.Remove(this, &ItemManager::OnUserInteraction);
    BoardServices::ForceResetBooking();
    // The items are dropped without OnRemoved, so no cell is emptied and the saved board keeps its
    // contents.
    _items.clear();
    StopRoutines();
    StopMergeHint();
    _bubbleItems.clear();
    _unlockBoxes.clear();
}

void ItemManager::StopRoutines() {
    Main::StopRoutine(_bubbleRoutine);
    Main::StopRoutine(_unlockBoxRoutine);
    // The handles are reset so that a later stop does not refer to routines that have already
    // ended.
    _bubbleRoutine = {};
    _unlockBoxRoutine = {};
}

void ItemManager::Add(std::shared_ptr<Item> item) {
    if (item) _items.push_back(std::move(item));
}

void ItemManager::Remove(std::shared_ptr<Item> item, bool removeObject) {
    if (!item) return;
    // The item leaves the list before OnRemoved, so listeners of the events raised there no longer
    // find it here. The pointer passed by value keeps it alive until its view is dealt with.
    _items.erase(std::remove(_items.begin(), _items.end(), item), _items.end());
    item->OnRemoved();
    if (removeObject)
        if (ItemObject* view = item->GetItemObject())
            if (ObjectManager* objects = Main::Object()) objects->Destroy(view);
}

void ItemManager::RemoveAll() {
    std::vector<std::shared_ptr<Item>> kept;
    std::vector<std::shared_ptr<Item>> removed;
    // Generators stay on the board; items of other kinds are removed.
    for (auto& item : _items)
        (std::dynamic_pointer_cast<ItemOrigin>(item) ? kept : removed).push_back(item);
    // The list is replaced before OnRemoved runs. That call raises events, and a listener that
    // reads or changes _items would otherwise disturb the loop.
    _items = std::move(kept);
    ObjectManager* objects = Main::Object();
    for (auto& item : removed) {
        item->OnRemoved();
        if (ItemObject* view = item->GetItemObject())
            if (objects) objects->Destroy(view);
    }
}

// Items without a cell are left out, since their Index() is (0, 0) and would match that square.
bool ItemManager::IsExist(IntPair index) const {
    return std::any_of(_items.begin(), _items.end(),
                       [index](const auto& item) { return item->GetCell() && item->Index() == index; });
}

// Takes the group in x and the value in y, and gives the first match in list order that can be
// dragged. Bubbled items are passed over, because CanDrag refuses them.
std::shared_ptr<Item> ItemManager::operator[](IntPair groupValue) const {
    for (const auto& item : _items)
        if (item->CanDrag() && item->Group() == groupValue.x && item->Value() == groupValue.y) return item;
    return nullptr;
}

// An item of group 11 and value 3 is listed as "11_3". Equal items appear once for each piece, so
// the result can be used for counting.
std::vector<std::string> ItemManager::GetBoardItems() const {
    std::vector<std::string> out;
    for (const auto& item : _items)
        if (!item->IsBubble()) out.push_back(fmt::format("{0}_{1}", item->Group(), item->Value()));
    return out;
}

// Gives group and value of the first generator in list order whose row can spawn the group; the
// values of several such generators are not compared. With none on the board, the table names the
// generator group and the value is FALLBACK_ORIGIN_VALUE. (0, 0) means that the table has none
// either.
IntPair ItemManager::GetHighestOrigin(int group) const {
    for (const auto& item : _items)
        if (auto origin = std::dynamic_pointer_cast<ItemOrigin>(item))
            if (origin->Prop()) {
                const auto& ids = origin->Prop()->spawnGroupIds;
                if (std::find(ids.begin(), ids.end(), group) != ids.end())
                    return {origin->Group(), origin->Value()};
            }
    const ItemDataSO* items = BoardTable::Items();
    const BoardItemProperty* row = items ? items->GetOriginProperty(group) : nullptr;
    return row ? IntPair{row->group, FALLBACK_ORIGIN_VALUE} : IntPair{};
}

// Here the group is the generator's own and not one that it spawns. The first match in list order
// wins, and the table serves as fallback in the same way, with (0, 0) for a group without rows.
IntPair ItemManager::GetHighestOriginByOriginGroup(int group) const {
    for (const auto& item : _items)
        if (auto origin = std::dynamic_pointer_cast<ItemOrigin>(item))
            if (origin->Group() == group) return {origin->Group(), origin->Value()};
    eng::Log::InfoF("[ItemManager] GetHighestOriginByOriginGroup: no generator of group {} on the board",
                    group);
    const ItemDataSO* items = BoardTable::Items();
    auto rows = items ? items->GetPropertiesByGroup(group) : ItemDataSO::Rows{};
    return rows.empty() ? IntPair{} : IntPair{rows.front()->group, FALLBACK_ORIGIN_VALUE};
}

// Entries of destroyed chests do not count. A chest that has stopped unlocking still counts until
// UnregisterBox or the next check takes it off the list.
bool ItemManager::HasUnlockingBox() const {
    return std::any_of(_unlockBoxes.begin(), _unlockBoxes.end(), [](const auto& w) { return !w.expired(); });
}

void ItemManager::RegisterBubble(const std::shared_ptr<Item>& item) {
    if (!item) return;
    // SetBubble registers the item on each call with bubble data, so a repeated call must not add
    // a second entry.
    for (const auto& w : _bubbleItems)
        if (w.lock() == item) return;
    _bubbleItems.push_back(item);
}

void ItemManager::UnregisterBubble(const Item* item) {
    EraseWeak(_bubbleItems, item);
}

void ItemManager::RegisterBox(const std::shared_ptr<ItemOrigin>& chest) {
    if (!chest) return;
    for (const auto& w : _unlockBoxes)
        if (w.lock() == chest) return;
    _unlockBoxes.push_back(chest);
}

void ItemManager::UnregisterBox(const ItemOrigin* chest) {
    EraseWeak(_unlockBoxes, chest);
}

void ItemManager::OnReadyBoard() {
    // Items without a view are passed over and get no controller here.
    for (const auto& item : _items)
        if (ItemObject* view = item->GetItemObject()) view->AddController();
    // Stopping first keeps a repeated call from leaving two bubble checks or two chest checks
    // running.
    StopRoutines();
    _bubbleRoutine = Main::StartRoutine(CoCheckBubble());
    _unlockBoxRoutine = Main::StartRoutine(CoCheckBox());
    StartMergeHint();
    // Removed before it is added, so that a repeated call leaves a single handler.
    GameEvents::OnItemSelect.Remove(this, &ItemManager::OnUserInteraction);
    GameEvents::OnItemSelect.Add(this, &ItemManager::OnUserInteraction);
}

// The argument is not used: any raise of OnItemSelect restarts the wait for the hint, including
// the one with null at the end of CompleteBox.
void ItemManager::OnUserInteraction(ItemObject*) {
    StopMergeHint();
    StartMergeHint();
}

void ItemManager::StartMergeHint() {
    _mergeHintRoutine = Main::StartRoutine(CoMergeAlert());
}

void ItemManager::StopMergeHint() {
    Main::StopRoutine(_mergeHintRoutine);
    _mergeHintRoutine = {};
    // Asks for completion, so that the sequence's last step can put both views back at their
    // starting position and scale. The destructor passes false instead, as that step uses the
    // manager.
    if (_hintSequence.IsActive()) _hintSequence.Kill(true);
    _hintSequence = {};
    // Reset here as well and not left to the completion step. If it stayed true, the next
    // CoMergeAlert would wait for a hint that no longer runs.
    _isHintPlaying = false;
}

eng::Task<> ItemManager::CoCheckBubble() {
    while (true) {
        // The check comes before the delay, so bubbles that ran out before the board was ready
        // burst at once.
        CheckBubbleItems();
        co_await eng::Delay(CHECK_INTERVAL);
    }
}

eng::Task<> ItemManager::CoCheckBox() {
    while (true) {
        CheckBoxItems();
        co_await eng::Delay(CHECK_INTERVAL);
    }
}

void ItemManager::CheckBubbleItems() {
    if (_bubbleItems.empty()) return;
    // One reading of the time serves the whole pass, so all bubbles are judged by the same moment.
    const int64_t now = TimeUtilities::TimeCurrent();
    // Walks backwards because entries are erased on the way. Completing a bubble can shorten the
    // list by more than one: if three entries drop to one while i is 2, the test below skips i = 1
    // and the loop goes on with 0.
    for (size_t i = _bubbleItems.size(); i-- > 0;) {
        if (i >= _bubbleItems.size()) continue;
        std::shared_ptr<Item> item = _bubbleItems[i].lock();
        if (!item) continue;
        // The bubble was cleared in some other way, so only the entry goes and no reward is
        // spawned.
        if (!item->IsBubble()) {
            _bubbleItems.erase(_bubbleItems.begin() + std::ptrdiff_t(i));
            continue;
        }
        // A bubble whose finish time equals the current time is left for a later check; only a
        // time that is truly past counts.
        if (TimeUtilities::IsTimePassed(now, item->Data()->bubbleData->BubbleFinishTime) &&
            now != item->Data()->bubbleData->BubbleFinishTime) {
            // Taken off the list first, so that the completion cannot be started again for the
            // same item. The local shared_ptr keeps the item alive meanwhile.
            UnregisterBubble(item.get());
            CompleteBubble(item);
        }
    }
}

void ItemManager::CompleteBubble(const std::shared_ptr<Item>& item) {
    ItemObject* view = item ? item->GetItemObject() : nullptr;
    if (!view) return;
    // Selection, index, board and position are read before the removal, because the reward needs
    // them after the old view is gone.
    const bool wasCurrent = view == BoardServices::CurrentObject();
    const IntPair index = item->Index();
    Board* board = item->GetBoard();
    const eng::Vec3 position = view->GetTransform().Position();
    // The selection is released before its view is destroyed; it passes to the reward further
    // down.
    if (wasCurrent) BoardServices::ResetCurrentItem();
    if (ItemController* controller = view->Controller())
        controller->Destroy();
    else
        Remove(item, true);
    ParticleEffects::Spawn("BubbleExplosion", position);
    Haptic::Weak();
    if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::UnLockBubble, 1);

    if (!board) return;
    // The reward is a fresh level-1 consumable with its own ItemData; nothing is taken over from
    // the bubbled item except its place.
    auto data = std::make_shared<ItemData>();
    data->group = BUBBLE_REWARD_GROUP;
    data->value = 1;
    data->type = ItemType::Consumable;
    data->state = ItemState::Normal;
    std::shared_ptr<Item> spawned;
    Cell* cell = nullptr;
    // When no item can be spawned, the bubble is simply gone and no selection is set.
    if (!board->TrySpawnItem(index, data, spawned, cell) || !spawned) return;
    if (ItemObject* newView = spawned->GetItemObject()) {
        eng::Transform& t = newView->GetTransform();
        // Starts at scale 0 and grows to 1; OutBack overshoots slightly before it settles, which
        // gives the pop.
        t.SetLocalScale({0, 0, 0});
        eng::Tweens::Scale(t, 1.0f, POP_IN_DURATION).SetEase(eng::Ease::OutBack);
        if (wasCurrent) BoardServices::SetCurrentItem(newView->Controller());
    }
}

void ItemManager::CheckBoxItems() {
    if (_unlockBoxes.empty()) return;
    const int64_t now = TimeUtilities::TimeCurrent();
    // Same backward walk as for the bubbles, with the index tested again because completing a
    // chest may change the list.
    for (size_t i = _unlockBoxes.size(); i-- > 0;) {
        if (i >= _unlockBoxes.size()) continue;
        std::shared_ptr<ItemOrigin> chest = _unlockBoxes[i].lock();
        if (!chest) continue;
        if (!chest->IsUnlocking()) {
            _unlockBoxes.erase(_unlockBoxes.begin() + std::ptrdiff_t(i));
            continue;
        }
        // Relies on IsUnlocking being true only for a chest with unlock data, as the pointer is
        // read without a test.
        const int64_t finish = chest->UnlockData()->unlockFinishTime;
        if (TimeUtilities::IsTimePassed(now, finish) && now != finish) {
            // Unregistered before completion, so that the chest is not picked up a second time.
            UnregisterBox(chest.get());
            CompleteBox(chest);
        }
    }
}

void ItemManager::CompleteBox(const std::shared_ptr<ItemOrigin>& chest) {
    if (!chest) return;
    std::shared_ptr<OriginUnlockData> unlock = chest->UnlockData();
    // A chest without a record gets a new one, so that the open state has somewhere to be stored.
    if (!unlock) unlock = std::make_shared<OriginUnlockData>();
    unlock->isLocked = false;
    unlock->unlockFinishTime = TimeUtilities::TimeMin();
    // Stored before the events below, so that listeners already see the open chest.
    chest->SetUnlock(unlock);
    if (EventManager* events = Main::Event()) {
        sdk::Properties properties = sdk::Properties::object();
        LocalizationManager* locale = Main::Locale();
        properties["item_id"] =
            locale ? locale->GetItemNameKr(chest->Group(), chest->Value()) : std::string();
        properties["item_grade"] = chest->Value();
        properties["unlock_type"] = "time_out";
        events->SendEvent("te_item_lock", properties);
    }
    // Raised without an item. OnUserInteraction listens to it too, so an opened chest also
    // restarts the hint wait.
    GameEvents::OnItemSelect.Raise(nullptr);
}

// Works in two passes. The first notes the first mergeable item with a view for each group and
// value; the second looks for another item with the same pair that can also be dragged. With a (1,
// 2), b (1, 3) and c (1, 2), all free to drag, a is noted for (1, 2), a and b find only
// themselves, and c returns {c, a}. The draggable item comes first in the result; an empty pair
// means no hint.
std::pair<std::shared_ptr<Item>, std::shared_ptr<Item>> ItemManager::FindMergeablePair() const {
    std::map<IntPair, std::shared_ptr<Item>> first;
    // The partner need not be draggable, since only one of the two has to be moved for a merge.
    for (const auto& item : _items)
        if (item->CanMerge() && item->GetItemObject())
            first.try_emplace({item->Group(), item->Value()}, item);
    for (const auto& item : _items) {
        if (!item->CanMerge() || !item->CanDrag() || !item->GetItemObject()) continue;
        auto it = first.find({item->Group(), item->Value()});
        if (it != first.end() && it->second != item) return {item, it->second};
    }
    return {};
}

void ItemManager::PlayAlertAnimation(const std::shared_ptr<Item>& item1, const std::shared_ptr<Item>& item2) {
    ItemObject* v1 = item1 ? item1->GetItemObject() : nullptr;
    ItemObject* v2 = item2 ? item2->GetItemObject() : nullptr;
    if (!v1 || !v2) return;
    _isHintPlaying = true;
    eng::Transform& t1 = v1->GetTransform();
    eng::Transform& t2 = v2->GetTransform();
    const eng::Vec3 p1 = t1.Position();
    const eng::Vec3 p2 = t2.Position();
    eng::Vec3 d12 = p2 - p1;
    const float length = d12.Length();
    // Unit vector from the first view to the second: a distance of (3, 4, 0) has length 5 and
    // gives (0.6, 0.8, 0). Views at almost the same place get a zero vector, which avoids a
    // division by zero and leaves only the scaling.
    d12 = length > 0.00001f ? d12 * (1.0f / length) : eng::Vec3{};
    const eng::Vec3 d21 = d12 * -1.0f;
    if (_hintSequence.IsActive()) _hintSequence.Kill(true);
    // The views can be destroyed while the sequence runs, so the completion step holds them weakly
    // and tests each one.
    eng::WeakRef<ItemObject> w1(v1), w2(v2);
    // Both views move towards each other, then both scale; each Join runs alongside the Append
    // before it. The yoyo loops play this forwards and backwards, and the completion step sets the
    // exact starting position and scale.
    _hintSequence = eng::Tweens::Sequence()
                        .Append(eng::Tweens::Move(t1, p1 + d12 * HINT_NUDGE, HINT_MOVE_DURATION))
                        .Join(eng::Tweens::Move(t2, p2 + d21 * HINT_NUDGE, HINT_MOVE_DURATION))
                        .Append(eng::Tweens::Scale(t1, HINT_SCALE, HINT_SCALE_DURATION))
                        .Join(eng::Tweens::Scale(t2, HINT_SCALE, HINT_SCALE_DURATION))
                        .SetLoops(HINT_LOOPS, eng::LoopType::Yoyo)
                        .OnComplete([this, w1, w2, p1, p2] {
                            if (ItemObject* v = w1.Get()) {
                                v->GetTransform().SetPosition(p1);
                                v->GetTransform().SetLocalScale({1, 1, 1});
                            }
                            if (ItemObject* v = w2.Get()) {
                                v->GetTransform().SetPosition(p2);
                                v->GetTransform().SetLocalScale({1, 1, 1});
                            }
                            _isHintPlaying = false;
                        });
}

eng::Task<> ItemManager::CoMergeAlert() {
    AudioManager* audio = Main::Audio();
    // Looked at only when the routine starts, so a changed setting takes effect at the next
    // restart, for example after a selection.
    if (!audio || !audio->OnMergeAlert()) co_return;
    while (true) {
        // Waits out a running hint, so that the delay below counts from its end.
        while (_isHintPlaying)
            co_await eng::NextFrame();
        co_await eng::Delay(MERGE_ALERT_DELAY);
        // The search comes after the delay, so the pair fits the board as it is now and not as it
        // was when the wait began.
        auto [item1, item2] = FindMergeablePair();
        if (item1 && item2) PlayAlertAnimation(item1, item2);
    }
}
