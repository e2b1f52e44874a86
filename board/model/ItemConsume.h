#pragma once
/// A consumable board item: collected for gold (group 11), diamonds (21) or energy (31).
#include "board/model/Item.h"
#include "frame/types/RewardType.h"

class ItemConsumeObject;

class ItemConsume : public Item {
public:
    static constexpr int TOAST_ORDER = 301;

    ItemConsumeObject* Object() const;
    /// What the consumable grants; None for a group other than 11, 21 and 31.
    RewardType RewardKind() const { return _rewardType; }
    static RewardType RewardTypeOfGroup(int group);

    /// Shows "+amount", grants the row's reward, plays "Get{Type}" and flies the reward. The caller removes
    /// the item afterwards.
    void GetConsume();

    void GenerateObject() override;
    void SetObject() override;

protected:
    friend class Item;
    ItemConsume() = default;
    void Construct(Cell* cell, std::shared_ptr<ItemData> data) override;

private:
    RewardType _rewardType = RewardType::None;
};
