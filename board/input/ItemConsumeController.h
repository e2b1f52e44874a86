#pragma once
/// The controller of consumables: the first tap selects, a second tap on the selected item collects it.
#include "board/input/ItemController.h"

class ItemConsume;

/// The second press books the collection; its release carries it out unless the press became a drag or the
/// booking was dropped.
class ItemConsumeController : public ItemController {
public:
    void Set(ItemObject* view) override;
    void OnClick() override;
    void OnClickEnd() override;
    void BeginDrag() override;
    void ResetBooking() override { _shouldConsume = false; }
    void CancelPress() override;

    /// Collects at once: drops the selection, grants the piece's reward and removes it.
    void GetReward();
    bool IsBooked() const { return _shouldConsume; }

private:
    ItemConsume* Consume() const;
    bool _shouldConsume = false;
};
