#pragma once
/// The card of one open order: the customer, one slot per required item with a check mark while the board
/// holds it, the rewards, and the complete button with a glow and a happy customer once every item is there.
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "frame/assets/Entity.h"

namespace eng {
class Button;
class GameObject;
class Transform;
} // namespace eng
class Character;
class CharacterObject;
class ItemObject;
class Order;
class OrderMergeItemCell;
class RewardItemCell;

/// Pooled under its class name. From clean-up (release, disable, destroy) until the next Set every call is
/// ignored.
class OrderCellObject : public Entity {
public:
    /// Distance between the centres of two requirement slots (UI units).
    static constexpr float SLOT_SPACING = 112;
    static constexpr const char* TYPE_NAME = "OrderCellObject";

    /// The shown order; null before Set.
    Order* GetOrder() const { return _order.lock().get(); }

    /// Once: finds "Character", "Effect", "CompleteBtn", "BasicReward", "ExtraReward" and the slots among the
    /// active children, in hierarchy order.
    bool Initialize() override;
    void OnRelease() override;

    void Set(Order* order);
    /// Refreshes the check marks and the complete state; follows every board change.
    void UpdateCell();
    void CheckAndUpdateCompleteButton();
    void HideCompleteButton();
    /// Flies the handed-in item views into the slots of their requirements (view i to slot i; views beyond
    /// the slots to the last one).
    eng::Task<> CompleteWithItems(std::vector<eng::WeakRef<ItemObject>> views);
    /// The first slot in use, or null.
    OrderMergeItemCell* FirstCell() const;
    const std::vector<OrderMergeItemCell*>& ActiveSlots() const { return _activeOrderItems; }
    bool IsCompleteShown() const;
    bool IsGlowShown() const;
    CharacterObject* CharacterView() const { return _character; }
    const std::vector<RewardItemCell*>& BasicRewards() const { return _basicRewards; }
    const std::vector<RewardItemCell*>& ExtraRewards() const { return _extraRewards; }
    bool IsCleanedUp() const { return _isDestroyed; }

    void UnregisterEvents();
    void CleanupResources();

protected:
    bool WantsUpdate() const override { return false; }
    void OnDisable() override { CleanupResources(); }
    void OnDestroy() override { CleanupResources(); }

private:
    eng::Task<> SubmitItem(eng::WeakRef<ItemObject> view, OrderMergeItemCell* slot);
    void OnCompletePressed();

    /// The open orders belong to the order manager; a card never keeps one alive.
    std::weak_ptr<Order> _order;
    CharacterObject* _character = nullptr;
    std::shared_ptr<Character> _characterModel;
    eng::GameObject* _effect = nullptr;
    eng::Button* _completeButton = nullptr;
    eng::GameObject* _basicRoot = nullptr;
    eng::GameObject* _extraRoot = nullptr;
    std::vector<OrderMergeItemCell*> _orderMergeItems;
    std::vector<RewardItemCell*> _basicRewards;
    std::vector<RewardItemCell*> _extraRewards;
    std::vector<OrderMergeItemCell*> _activeOrderItems;
    bool _isDestroyed = true;
};
