/*
 * Joins the shared typed view to the consumable's own controller.
 */
#pragma once
/// The view of a consumable.
#include "board/input/ItemConsumeController.h"
#include "board/model/ItemConsume.h"
#include "board/views/TypedItemObject.h"
#include "engine/core/GameObject.h"

class ItemConsumeObject : public TypedItemObject<ItemConsume> {
public:
    void Set(ItemConsume* item) override;

protected:
    // Called by AddController, so the view gets this controller instead of the plain
    // ItemController.
    ItemController* ControllerOf() override {
        return GetGameObject()->GetOrAddComponent<ItemConsumeController>();
    }
};
