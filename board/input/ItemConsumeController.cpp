/*
 * Collects a consumable when its booked press is released, dropping the selection first, then
 * granting the reward, then removing the piece.
 */
#include "board/input/ItemConsumeController.h"

#include "board/input/InputController.h"
#include "board/model/ItemConsume.h"
#include "engine/base/Log.h"

ItemConsume* ItemConsumeController::Consume() const {
    return dynamic_cast<ItemConsume*>(GetItem());
}

void ItemConsumeController::Set(ItemObject* view) {
    Item* before = GetItem();
    ItemController::Set(view);
    if (GetItem() != before) ResetBooking();
}

void ItemConsumeController::OnBookedRelease() {
    GetReward();
    ItemController::OnClickEnd();
}

void ItemConsumeController::GetReward() {
    ItemConsume* consume = Consume();
    if (!consume) {
        eng::Log::Error("_consumeItem is null");
        return;
    }
    // This reference keeps the model alive to the end of the method, even if collecting it makes
    // its other owners let go.
    std::shared_ptr<Item> keep = consume->shared_from_this();
    InputController::ForceResetBooking();
    consume->GetConsume();
    DestroyItemWithEffect(consume);
}
