/*
 * Keeps the row of order cards in order through two coroutines that take turns. A changed item
 * leads from RequestSort to SortOrdersAsync, which reorders the siblings inside a layout
 * animation. RemoveOrder waits for that to end, switches the layout off, shrinks the card, slides
 * the rest by hand and switches the layout back on. _isSorting and _layoutDisableCount tell each
 * side that the other is busy, and _sortPending remembers a sort that had to wait. Since the row
 * can be destroyed during a wait, the coroutines hold it weakly and check it again afterwards.
 */
#include "hud/UI_OrderList_Orders.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "board/orders/Order.h"
#include "board/orders/OrderCellObject.h"
#include "board/orders/OrderManager.h"
#include "engine/async/FrameWaits.h"
#include "engine/async/WhenAll.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"

namespace {

// The z axis is left out: slots have z 0, while a card keeps its own z when it slides.
float DistanceXY(eng::Vec3 a, eng::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

bool UI_OrderList_Orders::Initialize() {
    if (!UI_AnimatedLayoutGroup::Initialize()) return false;
    _orderManager = Main::Order();
    // Removing before adding keeps a single subscription, so one item change never asks for two
    // sorts.
    GameEvents::OnSetItem.Remove(this, &UI_OrderList_Orders::OnSetItem);
    GameEvents::OnSetItem.Add(this, &UI_OrderList_Orders::OnSetItem);
    return true;
}

// Half a width is added because the position is the slot's centre: slot 0 lies at 176, slot 2 at
// 724 + 176 = 900.
eng::Vec3 UI_OrderList_Orders::CalculateCellPosition(int index) {
    return {(CELL_WIDTH + CELL_SPACING) * float(index) + CELL_WIDTH / 2, 0, 0};
}

// An order without a card counts as not owned, so callers may use Object() without a null check
// once this returns true.
bool UI_OrderList_Orders::OwnsCard(const Order& order) const {
    OrderCellObject* card = order.Object();
    return card && card->GetTransform().Parent() == &GetTransform();
}

void UI_OrderList_Orders::InsertOrder(Order& order) {
    Initialize();
    OrderCellObject* card = order.Object();
    if (!card) return;
    // The rightmost card decides the place, not the number of cards, since cards may be in
    // mid-slide. With the last one at 538 (slot 1), the new card lands at 538 + 362 = 900, which
    // is slot 2.
    float x = 0;
    if (_orderManager)
        for (const auto& open : _orderManager->Orders())
            if (open && OwnsCard(*open)) x = std::max(x, open->Object()->GetTransform().LocalPosition().x);
    // Leaving cards are counted too, even if the manager no longer lists their orders, so a new
    // card doesn't land on one that is still shrinking.
    for (const Order* leaving : _removingOrders)
        if (leaving && OwnsCard(*leaving))
            x = std::max(x, leaving->Object()->GetTransform().LocalPosition().x);
    eng::Transform& t = card->GetTransform();
    t.SetParent(&GetTransform(), false);
    t.SetLocalPosition({x + CELL_WIDTH + CELL_SPACING, 0, 0});
    t.SetLocalScale({0, 0, 0});
    // Finished handles are dropped here, or the list would grow with each insert until the next
    // sort.
    std::erase_if(_insertTweens, [](const eng::TweenHandle& tween) { return !tween.IsActive(); });
    _insertTweens.push_back(eng::Tweens::Scale(t, 1.0f, INSERT_DURATION)
                                .SetEase(eng::Ease::OutBack)
                                .SetLink(card->GetGameObject()));
}

std::vector<std::shared_ptr<Order>> UI_OrderList_Orders::ActiveOrdersSorted() const {
    std::vector<std::shared_ptr<Order>> active;
    if (!_orderManager) return active;
    for (const auto& order : _orderManager->Orders())
        if (order && OwnsCard(*order) && !IsRemoving(order.get())) active.push_back(order);
    // Stability keeps the manager's order within both groups: if B and D of A, B, C, D can be
    // completed, the result is B, D, A, C.
    std::stable_sort(active.begin(), active.end(),
                     [](const auto& a, const auto& b) { return a->CanComplete() && !b->CanComplete(); });
    return active;
}

void UI_OrderList_Orders::OnSetItem() {
    RequestSort();
}

void UI_OrderList_Orders::RequestSort() {
    // After OnDestroy has cancelled _life, no new sort starts.
    if (!_orderManager || _life.IsCancellationRequested()) return;
    // A running sort or a removal holding the layout sorts again when it ends.
    if (_isSorting || _layoutDisableCount > 0) {
        // This is a flag and not a count, so several changes during one sort lead to a single
        // further sort.
        _sortPending = true;
        return;
    }
    SortOrdersAsync().Forget("order sort");
}

eng::Task<> UI_OrderList_Orders::SortOrdersAsync() {
    eng::WeakRef<UI_OrderList_Orders> self(this);
    _isSorting = true;
    // Cleared before the sort begins, so a change that arrives during it sets the flag again and
    // is seen below.
    _sortPending = false;
    // Failures end here so that _isSorting is reset. If it stayed true, later sorts would be
    // deferred for good and RemoveOrder would wait without end.
    try {
        co_await SortOrdersWithAnimation();
    } catch (const eng::OperationCanceledException&) {
    } catch (const std::exception& e) {
        eng::Log::WarningF("[UI_OrderList_Orders] Sort failed: {}", e.what());
    }
    UI_OrderList_Orders* me = self.Get();
    if (!me) co_return;
    me->_isSorting = false;
    if (me->_sortPending) me->RequestSort();
}

eng::Task<> UI_OrderList_Orders::SortOrdersWithAnimation() {
    for (const eng::TweenHandle& tween : _insertTweens)
        tween.Complete();
    _insertTweens.clear();
    const std::vector<std::shared_ptr<Order>> sorted = ActiveOrdersSorted();
    std::unordered_set<const eng::Transform*> activeCards;
    for (const auto& order : sorted)
        activeCards.insert(&order->Object()->GetTransform());
    // Children that are not active cards, such as a leaving one, have their indices left out of
    // the numbering. With children A, L, B, where L is leaving and B now comes first, skip holds
    // 1, so B is given index 0 and A index 2.
    std::vector<int> skip;
    eng::Transform& root = GetTransform();
    for (int i = 0; i < root.ChildCount(); ++i)
        if (!activeCards.count(root.GetChild(i))) skip.push_back(i);
    std::vector<std::pair<eng::WeakRef<eng::GameObject>, int>> moves;
    bool changed = false;
    int next = 0;
    for (const auto& order : sorted) {
        while (std::ranges::find(skip, next) != skip.end())
            ++next;
        eng::Transform& card = order->Object()->GetTransform();
        changed = changed || card.GetSiblingIndex() != next;
        moves.emplace_back(card.GetGameObject(), next++);
    }
    // When each card already has its index, no animation is played; many item changes don't affect
    // the order.
    if (!changed) co_return;
    // One animation for all cards: the layout group animates one change at a time.
    // Named locals: temporaries inside a co_await expression are not safe with this compiler.
    std::function<void()> reorder = [moves] {
        // The cards are held weakly, so one destroyed before the layout group runs this is passed
        // over.
        for (auto it = moves.rbegin(); it != moves.rend(); ++it)
            if (eng::GameObject* go = it->first.Get()) go->GetTransform().SetSiblingIndex(it->second);
    };
    eng::Task<> animation = ExecuteLayoutAnimationSafe(std::move(reorder));
    co_await animation;
}

// The order is taken by reference and read again after the wait, and InsertOrder reads it while it
// is in _removingOrders. The caller must keep it alive until the card has shrunk.
eng::Task<> UI_OrderList_Orders::RemoveOrder(Order& order) {
    if (!order.Object()) co_return;
    eng::WeakRef<UI_OrderList_Orders> self(this);
    // A running sort hands the layout back when it ends; the removal takes it over afterwards.
    if (_isSorting) {
        // The condition also turns false when the row is gone, so the wait can't outlive it.
        std::function<bool()> sorting = [self] { return self.Get() && self.Get()->_isSorting; };
        co_await eng::WaitWhile(std::move(sorting));
    }
    UI_OrderList_Orders* me = self.Get();
    OrderCellObject* card = order.Object();
    if (!me || !card) co_return;
    const Order* key = &order;
    // An earlier removal may still be sliding cards; it is stopped so that this one can work out
    // the slots anew.
    me->CancelRelayout();
    me->_removingOrders.insert(key);
    me->DisableLayout();
    co_await me->RemoveWithAnimation(&card->GetTransform());
    me = self.Get();
    if (!me) co_return;
    me->_removingOrders.erase(key);
    me->_relayoutCts = std::make_unique<eng::CancellationSource>();
    const eng::CancellationToken token = me->_relayoutCts->Token();
    try {
        co_await me->ReLayoutAfterRemoveManual(token);
    } catch (const eng::OperationCanceledException&) {
    }
    // A cancelled slide gets here as well, which pairs this call with the DisableLayout above. If
    // a second removal began meanwhile, the count goes from 2 to 1 and the layout stays off until
    // that one ends.
    if (UI_OrderList_Orders* again = self.Get()) again->EnableLayout();
}

eng::Task<> UI_OrderList_Orders::ReLayoutAfterRemoveManual(eng::CancellationToken token) {
    eng::WeakRef<UI_OrderList_Orders> self(this);
    co_await eng::Delay(RELAYOUT_DELAY, token);
    if (!self.Get()) co_return;
    // The list shares ownership of the orders, so they outlive the slide even if the manager drops
    // them. Their cards may not, hence the null check in the last loop.
    const std::vector<std::shared_ptr<Order>> sorted = ActiveOrdersSorted();
    if (sorted.empty()) co_return;
    // Cards before the first misplaced one stay put. After the middle of three leaves, the cards
    // stand at 176 and 900: first becomes 1, and that card slides to 538.
    size_t first = sorted.size();
    for (size_t i = 0; i < sorted.size(); ++i)
        if (DistanceXY(sorted[i]->Object()->GetTransform().LocalPosition(), CalculateCellPosition(int(i))) >
            SLOT_TOLERANCE) {
            first = i;
            break;
        }
    std::vector<eng::Task<>> moves;
    for (size_t i = first; i < sorted.size(); ++i) {
        eng::Transform& t = sorted[i]->Object()->GetTransform();
        const eng::Vec3 slot = CalculateCellPosition(int(i));
        if (DistanceXY(t.LocalPosition(), slot) <= SLOT_TOLERANCE) continue;
        eng::TweenHandle move =
            eng::Tweens::LocalMove(t, {slot.x, slot.y, t.LocalPosition().z}, RELAYOUT_DURATION)
                .SetEase(eng::Ease::OutQuad)
                .SetLink(t.GetGameObject());
        moves.push_back(Extensions::ToAwaitable(move, token));
    }
    if (!moves.empty()) co_await eng::WhenAll(std::move(moves));
    if (!self.Get()) co_return;
    // Sibling order is brought in line with the new positions before the caller turns the layout
    // back on and refreshes it.
    for (size_t i = 0; i < sorted.size(); ++i)
        if (OrderCellObject* card = sorted[i]->Object()) card->GetTransform().SetSiblingIndex(int(i));
}

void UI_OrderList_Orders::DisableLayout() {
    if (_layoutDisableCount++ == 0) SetLayoutEnabled(false);
}

// Only the last of several overlapping holders turns the layout on, and a surplus call can't push
// the count below zero. The pending sort comes last because RequestSort defers while the count is
// above zero.
void UI_OrderList_Orders::EnableLayout() {
    if (--_layoutDisableCount > 0) return;
    _layoutDisableCount = 0;
    SetLayoutEnabled(true);
    RefreshLayoutImmediate();
    if (_sortPending) RequestSort();
}

void UI_OrderList_Orders::CancelRelayout() {
    if (_relayoutCts) _relayoutCts->Cancel();
    _relayoutCts.reset();
}

void UI_OrderList_Orders::Cleanup() {
    GameEvents::OnSetItem.Remove(this, &UI_OrderList_Orders::OnSetItem);
    _removingOrders.clear();
    CancelRelayout();
}

void UI_OrderList_Orders::OnRelease() {
    Cleanup();
    UI_AnimatedLayoutGroup::OnRelease();
}

void UI_OrderList_Orders::OnDestroy() {
    Cleanup();
    // This is final, unlike OnRelease, which leaves _life alone so the row can still sort later.
    _life.Cancel();
    UI_AnimatedLayoutGroup::OnDestroy();
}
