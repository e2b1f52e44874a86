#pragma once
/// Knows every item on the main board: lookups by identity, the bubble and chest-unlock timers (checked every
/// 0.1 s) and the merge hint shown after 3 s without input.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/tween/TweenHandle.h"
#include "frame/managers/ContentManager.h"
#include "frame/managers/Main.h"
#include "frame/types/IntPair.h"

class Item;
class ItemObject;
class ItemOrigin;

/// The registry owns the items together with their cells and keeps them in order of creation; the timer
/// lists refer to items weakly.
class ItemManager : public ContentManager {
public:
    static constexpr float MERGE_ALERT_DELAY = 3.0f;
    /// Seconds between two looks at the bubble and chest timers.
    static constexpr double CHECK_INTERVAL = 0.1;
    static constexpr float HINT_NUDGE = 0.13f;
    static constexpr float HINT_MOVE_DURATION = 0.3f;
    static constexpr float HINT_SCALE = 1.4f;
    static constexpr float HINT_SCALE_DURATION = 0.5f;
    static constexpr int HINT_LOOPS = 6;
    static constexpr float POP_IN_DURATION = 0.3f;
    /// What a burst bubble leaves behind: level 1 of the gold consumable.
    static constexpr int BUBBLE_REWARD_GROUP = 11;

    ItemManager() = default;
    ~ItemManager() override;

    bool Initialize() override { return ContentManager::Initialize(); }
    /// Stops the routines and the hint, drops any booked collection and empties every list.
    void Clear() override;

    void Add(std::shared_ptr<Item> item);
    /// Leaves the registry and the board (OnRemoved); with removeObject its view goes back to its pool.
    void Remove(std::shared_ptr<Item> item, bool removeObject);
    /// Every item but the generators leaves the board with its view.
    void RemoveAll();
    int Count() const { return int(_items.size()); }
    bool IsExist(IntPair index) const;
    /// The first registered item of that identity (group, value) that can be dragged; null when none.
    std::shared_ptr<Item> operator[](IntPair groupValue) const;
    const std::vector<std::shared_ptr<Item>>& Items() const { return _items; }

    template <class T>
    std::vector<std::shared_ptr<T>> GetItems(const std::function<bool(const T&)>& predicate = {}) const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& item : _items)
            if (auto typed = std::dynamic_pointer_cast<T>(item))
                if (!predicate || predicate(*typed)) out.push_back(typed);
        return out;
    }
    /// "group_value" of every item not in a bubble, in registry order.
    std::vector<std::string> GetBoardItems() const;
    /// The first generator on the board that spawns the group; else level 4 of the table's generator of it.
    IntPair GetHighestOrigin(int group) const;
    /// The first generator of that group on the board; else level 4 of the group.
    IntPair GetHighestOriginByOriginGroup(int group) const;

    bool HasUnlockingBox() const;
    void RegisterBubble(const std::shared_ptr<Item>& item);
    void UnregisterBubble(const Item* item);
    void RegisterBox(const std::shared_ptr<ItemOrigin>& chest);
    void UnregisterBox(const ItemOrigin* chest);

    /// The board is shown: controllers on every view, the timer checks and the merge hint start.
    void OnReadyBoard();
    /// Any selection or deselection restarts the 3 s wait of the hint.
    void OnUserInteraction(ItemObject* view);
    void StopMergeHint();
    bool IsHintPlaying() const { return _isHintPlaying; }

    void CheckBubbleItems();
    void CheckBoxItems();
    void CompleteBubble(const std::shared_ptr<Item>& item);
    void CompleteBox(const std::shared_ptr<ItemOrigin>& chest);
    std::pair<std::shared_ptr<Item>, std::shared_ptr<Item>> FindMergeablePair() const;
    void PlayAlertAnimation(const std::shared_ptr<Item>& item1, const std::shared_ptr<Item>& item2);

private:
    eng::Task<> CoCheckBubble();
    eng::Task<> CoCheckBox();
    eng::Task<> CoMergeAlert();
    void StartMergeHint();
    void StopRoutines();

    bool _isHintPlaying = false;
    eng::SequenceHandle _hintSequence;
    std::vector<std::shared_ptr<Item>> _items;
    std::vector<std::weak_ptr<Item>> _bubbleItems;
    std::vector<std::weak_ptr<ItemOrigin>> _unlockBoxes;
    RoutineHandle _bubbleRoutine;
    RoutineHandle _unlockBoxRoutine;
    RoutineHandle _mergeHintRoutine;
};
