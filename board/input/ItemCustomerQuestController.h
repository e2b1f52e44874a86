#pragma once
/// The controller of customer-quest items: a second tap on the selected item hands it in at its top level.
#include "board/input/BookingItemController.h"

class ItemCustomerQuest;

class ItemCustomerQuestController : public BookingItemController {
public:
    /// Every Set drops the booking.
    void Set(ItemObject* view) override;

    /// Hands a top-level item in to its quest; a lower item does nothing.
    void GetReward();

protected:
    /// Ends the press without the base release, then hands the item in.
    void OnBookedRelease() override;

private:
    ItemCustomerQuest* QuestItem() const;
};
