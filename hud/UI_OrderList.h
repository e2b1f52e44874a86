#pragma once
/// The order strip above the board: a horizontal scroll list holding the order cards and the storage cell,
/// registered with the order manager as its strip.
#include <functional>

#include "board/orders/OrderStrip.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "ui/UI.h"

namespace eng {
class Transform;
}
class Main;
class OrderManager;
class UI_OrderList_Orders;
class UI_ScrollView;
class UI_SceneButton;
class UI_MiniBoardCell;
class UI_StorageCell;

/// The strip's daily-quest cell and the customer-quest cells belong to screens not built yet: their parts are
/// absent and the quest container stays hidden.
class UI_OrderList : public UI, public OrderStrip {
public:
    static constexpr std::string_view TYPE_NAME = "UI_OrderList";
    static constexpr float SCROLL_FIRST_DURATION = 0.1f;

    bool Initialize() override;
    /// Registers with the order manager and sets the storage and go-to-decoration cells up.
    void Set();
    /// The go-to-decoration cell shows exactly while the gold pays for the next decoration spot (always when
    /// no spot is left).
    void CheckGoMetaCell();
    /// Scrolls back to the first cell, then runs onComplete.
    void ScrollFirst(std::function<void()> onComplete);

    UI_ScrollView* CellList() const { return _cellList; }
    UI_OrderList_Orders* OrderList() const { return _ordersRoot; }
    UI_SceneButton* GoMetaButton() const { return _goMetaButton; }
    /// The storage cell's transform (where board-item rewards fly), or null.
    eng::Transform* StorageCell() const;
    /// The mini-board cell's transform (where event-item rewards fly), or null.
    eng::Transform* MiniBoardCell() const;
    /// The event cell shows exactly while an event runs and is unlocked.
    void CheckMiniBoardCell();
    eng::Transform* CustomerQuests() const { return _customerQuestTr; }

    // OrderStrip.
    eng::GameObject* CardRoot() override;
    void InsertOrder(Order& order) override;
    eng::Task<> RemoveOrder(Order& order) override;
    void SetScrollEnabled(bool enabled) override;

protected:
    void OnDestroy() override;

private:
    void OnGoldChanged(int64_t gold);

    UI_ScrollView* _cellList = nullptr;
    UI_OrderList_Orders* _ordersRoot = nullptr;
    UI_SceneButton* _goMetaButton = nullptr;
    UI_StorageCell* _storageCell = nullptr;
    UI_MiniBoardCell* _miniBoardCell = nullptr;
    bool _followsGold = false;
    bool _followsScenes = false;
    eng::Transform* _customerQuestTr = nullptr;
    eng::TweenHandle _scrollTween;
    /// Main as the strip found it; the teardown asks no getter once it is gone (a getter would make a new
    /// one).
    eng::WeakRef<Main> _main;
};
