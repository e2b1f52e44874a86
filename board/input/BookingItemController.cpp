/*
 * Adds a two-tap booking to the normal item press. A press on an already selected item sets the
 * booking, and the release consumes it, going to OnBookedRelease instead of the base handling.
 */
#include "board/input/BookingItemController.h"

#include "board/model/Item.h"

void BookingItemController::OnClick() {
    // Read before the base handles the press, so a first tap books nothing.
    _shouldConsume = _isSelected;
    Item* item = GetItem();
    if (!_isSelected && item && item->IsHighest()) ToastOverItem("alert_touch");
    ItemController::OnClick();
}

void BookingItemController::BeginDrag() {
    _shouldConsume = false;
    ItemController::BeginDrag();
}

void BookingItemController::OnClickEnd() {
    const bool booked = _shouldConsume;
    _shouldConsume = false;
    if (booked)
        OnBookedRelease();
    else
        ItemController::OnClickEnd();
}

void BookingItemController::CancelPress() {
    _shouldConsume = false;
    ItemController::CancelPress();
}
