#pragma once
/// A consumable on the event board: collected by a double click, it pays out gold, diamonds or energy.
#include "frame/types/RewardType.h"
#include "miniboard/model/MiniBoard_Item.h"

class MiniBoard_ItemConsumeObject;

class MiniBoard_ItemConsume final : public MiniBoard_Item {
public:
    static constexpr const char* VIEW_ASSET = "MiniBoard_ItemConsumeObject";
    static constexpr int TOAST_ORDER = 301;

    /// What the consumable pays: by its row's group (11 gold, 21 diamonds, 31 energy), None otherwise.
    RewardType Type() const { return _type; }

    MiniBoard_ItemConsumeObject* Object() const;
    void GenerateObject() override;
    void SetObject() override;
    /// Pays out the row's amount: a "+amount" toast over the view, the grant, the "Get" effect of the reward
    /// type and the flight to the HUD. The caller removes the item.
    void GetConsume();

private:
    friend class MiniBoard_Item;
    explicit MiniBoard_ItemConsume(std::shared_ptr<ItemData> data);

    RewardType _type = RewardType::None;
};
