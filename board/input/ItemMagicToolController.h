#pragma once
/// The controller of magic tools: a usable tool dropped on an item it accepts acts on it (stamp, scissors,
/// clock, dart, joker, opener); equal tools merge; a tool that is not usable behaves like a normal item.
#include <array>

#include "board/input/ItemController.h"

class ItemMagicTool;

class ItemMagicToolController : public ItemController {
public:
    /// Charges a clock of level 1 to 6 adds.
    static constexpr std::array<int, 6> CHARGE_COUNT{0, 0, 0, 50, 110, 225};
    static constexpr int USABLE_LEVEL = 4;
    static constexpr float JOKER_SCALE_DURATION = 0.3f;

    void BeginDrag() override;
    void EndDrag() override;
    void CancelPress() override;
    eng::Task<> PerformMergeAsync(std::shared_ptr<Item> existingItem) override;
    bool CanMerge(const Item* item1, const Item* item2, bool needAlert) const override;
    bool MayPushAside() const override { return !IsUsableItem(); }
    bool AlertOnDrop() const override { return true; }

    /// A tool of level 4 or more, or a joker or an opener of any level.
    bool IsUsableItem() const;
    /// Uses the tool up on the target.
    void PerformMagicTool(std::shared_ptr<Item> target);

private:
    ItemMagicTool* Tool() const;
    void PerformStamp(Item* target, eng::Vec3 from);
    void PerformScissors(Item* target, eng::Vec3 from);
    void PerformClock(Item* target, int toolLevel);
    void PerformDart(Item* target);
    void PerformJoker(Item* target);
    void PerformOpener(Item* target);
};
