#pragma once
/// The order strip above the board: a horizontal scroll list holding the order cards, the go-to-decoration,
/// storage, daily-quest and mini-board cells and one cell per running customer quest, registered with the
/// order manager as its strip.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "board/orders/OrderStrip.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "ui/UI.h"

namespace eng {
class Transform;
}
class Main;
class OrderManager;
class UI_CustomerQuestCell;
class UI_DailyQuestCell;
class UI_MiniBoardCell;
class UI_OrderList_Orders;
class UI_ScrollView;
class UI_SceneButton;
class UI_StorageCell;

/// The subscriptions are made once, at initialisation; disabling the strip drops only the gold one.
class UI_OrderList : public UI, public OrderStrip {
public:
    static constexpr std::string_view TYPE_NAME = "UI_OrderList";
    static constexpr float SCROLL_FIRST_DURATION = 0.1f;
    static constexpr float QUEST_CELL_WIDTH = 180;
    static constexpr float QUEST_CELL_SPACING = 10;
    /// The daily quests open at this level.
    static constexpr uint32_t DAILY_QUEST_LEVEL = 6;

    bool Initialize() override;
    /// Registers with the order manager and sets every fixed cell and the quest cells up.
    void Set();
    /// The go-to-decoration cell shows exactly while the gold pays for the next decoration spot (always when
    /// no spot is left).
    void CheckGoMetaCell();
    /// The daily-quest cell shows from level 6 until today's total reward is claimed.
    void CheckDailyQuestCell();
    /// The mini-board cell shows while the current event runs and is unlocked.
    void CheckMiniBoardCell();
    /// One cell per active customer quest, rebuilt from scratch; the container hides without any.
    void InstantiateCustomerQuests();
    /// Scrolls back to the first cell, then runs onComplete.
    void ScrollFirst(std::function<void()> onComplete);

    UI_ScrollView* CellList() const { return _cellList; }
    UI_OrderList_Orders* OrderList() const { return _ordersRoot; }
    UI_SceneButton* GoMetaButton() const { return _goMetaButton; }
    /// The storage cell's transform (where board-item rewards fly), or null.
    eng::Transform* StorageCell() const;
    eng::Transform* DailyQuestCell() const;
    /// The mini-board cell's transform (where event items fly), or null.
    eng::Transform* MiniBoardCell() const;
    eng::Transform* CustomerQuests() const { return _customerQuestTr; }
    const std::vector<UI_CustomerQuestCell*>& CustomerQuestCells() const { return customerQuestCells; }
    /// The first quest cell of the quest, or null.
    UI_CustomerQuestCell* GetCustomerQuestCell(int questId) const;
    /// The quest container's width for n cells.
    static float QuestContainerWidth(int n);

    // OrderStrip.
    eng::GameObject* CardRoot() override;
    void InsertOrder(Order& order) override;
    eng::Task<> RemoveOrder(Order& order) override;
    void SetScrollEnabled(bool enabled) override;

    std::vector<UI_CustomerQuestCell*> customerQuestCells;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnGoldChanged(int64_t gold);
    void UnfollowGold();

    UI_ScrollView* _cellList = nullptr;
    UI_OrderList_Orders* _ordersRoot = nullptr;
    UI_SceneButton* _goMetaButton = nullptr;
    UI_StorageCell* _storageCell = nullptr;
    UI_DailyQuestCell* _dailyQuestCell = nullptr;
    UI_MiniBoardCell* _miniBoardCell = nullptr;
    bool _followsGold = false;
    eng::Transform* _customerQuestTr = nullptr;
    eng::TweenHandle _scrollTween;
    /// Main as the strip found it; the teardown asks no getter once it is gone (a getter would make a new
    /// one).
    eng::WeakRef<Main> _main;
};
