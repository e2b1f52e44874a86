#pragma once
/// The controller of consumables: the first tap selects, a second tap on the selected item collects it.
#include "board/input/BookingItemController.h"

class ItemConsume;

class ItemConsumeController : public BookingItemController {
public:
    /// A new item drops the booking.
    void Set(ItemObject* view) override;

    /// Collects at once: drops the selection, grants the piece's reward and removes it.
    void GetReward();

protected:
    void OnBookedRelease() override;

private:
    ItemConsume* Consume() const;
};
