#pragma once
/// What the board models and views ask of the board input, the orders, the customer quests and the HUD,
/// through hooks those parts install when they start. An unset hook answers "nothing": no selection, no
/// order, no quest, no quest cell, and a reward flight that is skipped.
#include <functional>
#include <optional>

#include "engine/base/Math.h"
#include "frame/types/RewardItem.h"

class ItemObject;
class ItemController;
class CustomerQuestProperty;

class BoardServices {
public:
    // Board input: the selection state.
    /// The selected item view, or null.
    static inline std::function<ItemObject*()> currentObject;
    /// The view parked by the sell action (it may still be taken back), or null.
    static inline std::function<ItemObject*()> returnObject;
    /// Ends any drag, deselects and raises the deselection.
    static inline std::function<void()> resetCurrentItem;
    /// Makes the controller the current selection.
    static inline std::function<void(ItemController*)> setCurrentItem;
    /// Drops a booked consumable or quest collection and deselects.
    static inline std::function<void()> forceResetBooking;

    // Orders.
    /// An open order asks for the item (group, value).
    static inline std::function<bool(int group, int value)> isOrderExist;
    /// An order that the item (group, value) would complete.
    static inline std::function<bool(int group, int value)> isCompleteOrderExist;

    // Customer quests.
    /// The first quest row whose merge group is the group; null when none.
    static inline std::function<const CustomerQuestProperty*(int group)> getQuestPropertyByGroup;
    /// The first quest row of the generator group and whether that quest is active; null when none.
    static inline std::function<const CustomerQuestProperty*(int generatorGroup, bool& isActive)>
        tryGetActiveQuest;
    static inline std::function<void(int questId)> addQuestProgress;

    // Board-scene screen.
    /// World position of the quest's cell on the order strip; empty when the strip has none.
    static inline std::function<std::optional<eng::Vec3>(int questId)> customerQuestCellPosition;
    /// Flies a granted reward from a screen point to its counter.
    static inline std::function<void(const RewardItem& reward, eng::Vec2 screenStart)> collect;

    static ItemObject* CurrentObject() { return currentObject ? currentObject() : nullptr; }
    static ItemObject* ReturnObject() { return returnObject ? returnObject() : nullptr; }
    static void ResetCurrentItem() {
        if (resetCurrentItem) resetCurrentItem();
    }
    static void SetCurrentItem(ItemController* controller) {
        if (setCurrentItem) setCurrentItem(controller);
    }
    static void ForceResetBooking() {
        if (forceResetBooking) forceResetBooking();
    }
    static bool IsOrderExist(int group, int value) { return isOrderExist && isOrderExist(group, value); }
    static bool IsCompleteOrderExist(int group, int value) {
        return isCompleteOrderExist && isCompleteOrderExist(group, value);
    }

    /// Every hook unset (tests).
    static void ResetForTests() {
        currentObject = {};
        returnObject = {};
        resetCurrentItem = {};
        setCurrentItem = {};
        forceResetBooking = {};
        isOrderExist = {};
        isCompleteOrderExist = {};
        getQuestPropertyByGroup = {};
        tryGetActiveQuest = {};
        addQuestProgress = {};
        customerQuestCellPosition = {};
        collect = {};
    }
};
