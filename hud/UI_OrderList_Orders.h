#pragma once
/// The row of order cards in the order strip: cards scale in at the end, completable orders move to the
/// front whenever the board changes, and a completed card shrinks away before the others close the gap.
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Math.h"
#include "engine/tween/TweenHandle.h"
#include "ui/UI_AnimatedLayoutGroup.h"

class Order;
class OrderManager;

/// Sorting waits while a removal holds the layout off, and a board change during a sort sorts once more
/// afterwards, so the row never stays out of order and the two never fight over the layout.
class UI_OrderList_Orders : public UI_AnimatedLayoutGroup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_OrderList_Orders";
    static constexpr float CELL_WIDTH = 352;
    static constexpr float CELL_SPACING = 10;
    static constexpr float RELAYOUT_DELAY = 0.15f;
    static constexpr float INSERT_DURATION = 0.3f;
    static constexpr float RELAYOUT_DURATION = 0.3f;
    static constexpr float SLOT_TOLERANCE = 0.01f;

    bool Initialize() override;
    void OnRelease() override;

    /// Puts the order's card after the last one and scales it in.
    void InsertOrder(Order& order);
    /// Shrinks the order's card away, then moves the remaining cards to their slots.
    eng::Task<> RemoveOrder(Order& order);
    void DisableLayout();
    void EnableLayout();
    void CancelRelayout();
    /// Local position of card slot i: (362 i + 176, 0, 0).
    static eng::Vec3 CalculateCellPosition(int index);

    /// Starts a sort of the cards (not awaited); deferred while one runs or a removal holds the layout.
    void RequestSort();
    bool IsSorting() const { return _isSorting; }
    bool IsSortPending() const { return _sortPending; }
    int LayoutDisableCount() const { return _layoutDisableCount; }
    bool IsRemoving(const Order* order) const { return _removingOrders.count(order) > 0; }
    /// The open orders whose cards are in this row and not leaving, completable ones first (stable).
    std::vector<std::shared_ptr<Order>> ActiveOrdersSorted() const;

protected:
    void OnDestroy() override;

private:
    void OnSetItem();
    eng::Task<> SortOrdersAsync();
    eng::Task<> SortOrdersWithAnimation();
    eng::Task<> ReLayoutAfterRemoveManual(eng::CancellationToken token);
    bool OwnsCard(const Order& order) const;
    void Cleanup();

    OrderManager* _orderManager = nullptr;
    std::unordered_set<const Order*> _removingOrders;
    bool _isSorting = false;
    bool _sortPending = false;
    int _layoutDisableCount = 0;
    std::unique_ptr<eng::CancellationSource> _relayoutCts;
    /// Scale-ins of new cards; a sort lands them first, or its pulse would keep a card at its mid-way scale.
    std::vector<eng::TweenHandle> _insertTweens;
    eng::CancellationSource _life;
};
