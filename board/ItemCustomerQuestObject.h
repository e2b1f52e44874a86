/*
 * Ties a customer-quest item to its view and fetches the matching controller from the game object,
 * adding it if absent.
 */
#pragma once
/// The view of a customer-quest item.
#include "board/ItemCustomerQuest.h"
#include "board/ItemCustomerQuestController.h"
#include "board/TypedItemObject.h"

class ItemCustomerQuestObject : public TypedItemObject<ItemCustomerQuest> {
public:
    void Set(ItemCustomerQuest* item) override;

protected:
    ItemController* ControllerOf() override {
        return GetGameObject()->GetOrAddComponent<ItemCustomerQuestController>();
    }
};
