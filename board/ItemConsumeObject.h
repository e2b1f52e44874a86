/*
 * Ties a consumable item to its view and fetches the matching controller from the game object,
 * adding it if absent.
 */
#pragma once
/// The view of a consumable.
#include "board/ItemConsume.h"
#include "board/ItemConsumeController.h"
#include "board/TypedItemObject.h"

class ItemConsumeObject : public TypedItemObject<ItemConsume> {
public:
    void Set(ItemConsume* item) override;

protected:
    ItemController* ControllerOf() override {
        return GetGameObject()->GetOrAddComponent<ItemConsumeController>();
    }
};
