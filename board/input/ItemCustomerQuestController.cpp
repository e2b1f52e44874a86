/*
 * Hands a customer-quest item in on a booked release: the press state is cleared first, then the
 * booking is reset and the quest's progress task starts without being awaited.
 */
#include "board/input/ItemCustomerQuestController.h"

#include "board/input/InputController.h"
#include "board/model/ItemCustomerQuest.h"
#include "engine/base/Log.h"

ItemCustomerQuest* ItemCustomerQuestController::QuestItem() const {
    return dynamic_cast<ItemCustomerQuest*>(GetItem());
}

void ItemCustomerQuestController::Set(ItemObject* view) {
    ItemController::Set(view);
    ResetBooking();
}

void ItemCustomerQuestController::OnBookedRelease() {
    _isSelected = false;
    SetPressState(false);
    GetReward();
}

void ItemCustomerQuestController::GetReward() {
    ItemCustomerQuest* quest = QuestItem();
    if (!quest) {
        eng::Log::Error("_customerQuestItem is null");
        return;
    }
    if (!quest->IsHighest()) return;
    // Shared ownership keeps the item alive while the booking is reset and the task is started.
    std::shared_ptr<Item> keep = quest->shared_from_this();
    InputController::ForceResetBooking();
    quest->GetProgress().Forget("ItemCustomerQuest.GetProgress");
}
