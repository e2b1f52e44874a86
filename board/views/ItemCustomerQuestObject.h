/*
 * Joins the shared typed view to the customer-quest item's own controller.
 */
#pragma once
/// The view of a customer-quest item.
#include "board/input/ItemCustomerQuestController.h"
#include "board/model/ItemCustomerQuest.h"
#include "board/views/TypedItemObject.h"
#include "engine/core/GameObject.h"

class ItemCustomerQuestObject : public TypedItemObject<ItemCustomerQuest> {
public:
    void Set(ItemCustomerQuest* item) override;

protected:
    // Replaces the plain ItemController that AddController would otherwise get or add on this
    // view.
    ItemController* ControllerOf() override {
        return GetGameObject()->GetOrAddComponent<ItemCustomerQuestController>();
    }
};
