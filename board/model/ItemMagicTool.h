#pragma once
/// A magic tool: Stamp, Scissors, Clock, Dart, Joker or Opener, used by dropping it on a target.
#include <climits>

#include "board/model/Item.h"
#include "data/MagicToolType.h"

class ItemMagicToolObject;

class ItemMagicTool : public Item {
public:
    ItemMagicToolObject* Object() const;
    MagicToolType ToolType() const { return _toolType; }

    void SetBubble(std::shared_ptr<BubbleData> data) override;
    void GenerateObject() override;
    void SetObject() override;

    /// The use test: the target may be merged with, two equal tools merge, the target suits the tool and lies
    /// within the tool's level limit.
    bool CanMerge(const IItem* target) const;
    bool CanMerge() const override { return Item::CanMerge(); }
    bool IsMergeableTarget(const IItem* target) const;
    /// The value of a normal item or generator; 0 for other targets.
    static int GetTargetLevel(const IItem* target);
    /// 2 * level - 2 for Stamp, Scissors and Dart of levels 4 to 6 (0 below); no limit for the others.
    int GetMaxTargetLevel() const;

protected:
    friend class Item;
    ItemMagicTool() = default;
    void Construct(Cell* cell, std::shared_ptr<ItemData> data) override;

private:
    MagicToolType _toolType = MagicToolType::None;
};
