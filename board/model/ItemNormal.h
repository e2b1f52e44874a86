#pragma once
/// A normal board item (kinds A, B, C) with its Box and Frozen states.
#include "board/model/Item.h"

class ItemNormalObject;

/// Box (hidden, cannot merge or drag) turns Frozen on a merge beside it; Frozen (can be merged onto, cannot
/// be dragged) turns Normal on a merge onto it.
class ItemNormal : public Item {
public:
    ItemNormalObject* Object() const;
    bool IsBox() const { return _data && _data->state == ItemState::Box; }
    bool IsFrozen() const { return _data && _data->state == ItemState::Frozen; }

    bool CanMerge() const override;
    void OnMerged() override;
    void SetBubble(std::shared_ptr<BubbleData> data) override;
    void GenerateObject() override;
    void SetObject() override;

    /// Unboxes the neighbours; a Frozen item turns Normal (saved).
    void UnFrozen();
    /// A boxed item turns Frozen (saved).
    void UnBox();

protected:
    friend class Item;
    ItemNormal() = default;
};
