#include "board/input/ItemCustomerQuestController.h"

#include "board/input/InputController.h"
#include "board/model/ItemCustomerQuest.h"
#include "engine/base/Log.h"

ItemCustomerQuest* ItemCustomerQuestController::QuestItem() const {
    return dynamic_cast<ItemCustomerQuest*>(GetItem());
}

void ItemCustomerQuestController::Set(ItemObject* view) {
    ItemController::Set(view);
    _shouldConsume = false;
}

void ItemCustomerQuestController::OnClick() {
    _shouldConsume = _isSelected;
    Item* item = GetItem();
    if (!_isSelected && item && item->IsHighest()) ToastOverItem("alert_touch");
    ItemController::OnClick();
}

void ItemCustomerQuestController::BeginDrag() {
    _shouldConsume = false;
    ItemController::BeginDrag();
}

void ItemCustomerQuestController::OnClickEnd() {
    const bool booked = _shouldConsume;
    _shouldConsume = false;
    if (!booked) {
        ItemController::OnClickEnd();
        return;
    }
    _isSelected = false;
    SetPressState(false);
    GetReward();
}

void ItemCustomerQuestController::CancelPress() {
    _shouldConsume = false;
    ItemController::CancelPress();
}

void ItemCustomerQuestController::GetReward() {
    ItemCustomerQuest* quest = QuestItem();
    if (!quest) {
        eng::Log::Error("_customerQuestItem is null");
        return;
    }
    if (!quest->IsHighest()) return;
    std::shared_ptr<Item> keep = quest->shared_from_this();
    InputController::ForceResetBooking();
    quest->GetProgress().Forget("ItemCustomerQuest.GetProgress");
}
