#pragma once
/// The controller of customer-quest items: a second tap on the selected item hands it in at its top level.
#include "board/input/ItemController.h"

class ItemCustomerQuest;

class ItemCustomerQuestController : public ItemController {
public:
    void Set(ItemObject* view) override;
    void OnClick() override;
    void OnClickEnd() override;
    void BeginDrag() override;
    void ResetBooking() override { _shouldConsume = false; }
    void CancelPress() override;

    /// Hands a top-level item in to its quest; a lower item does nothing.
    void GetReward();
    bool IsBooked() const { return _shouldConsume; }

private:
    ItemCustomerQuest* QuestItem() const;
    bool _shouldConsume = false;
};
