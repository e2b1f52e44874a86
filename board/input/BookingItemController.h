#pragma once
/// Base of the controllers that collect their item on a second tap (consumables, customer-quest items).
#include "board/input/ItemController.h"

/// The second press books the collection; its release carries it out unless the press became a drag, was
/// cancelled or the booking was dropped (ForceResetBooking, another selection).
class BookingItemController : public ItemController {
public:
    void OnClick() override;
    void OnClickEnd() override;
    void BeginDrag() override;
    void CancelPress() override;
    void ResetBooking() override { _shouldConsume = false; }
    bool IsBooked() const { return _shouldConsume; }

protected:
    /// The release of a booked press; the booking is already cleared.
    virtual void OnBookedRelease() = 0;

private:
    bool _shouldConsume = false;
};
