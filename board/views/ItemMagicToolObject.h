/*
 * Ties the magic tool kind to the shared item view and chooses the controller component that goes
 * with it.
 */
#pragma once
/// The view of a magic tool, with its bubble.
#include "board/input/ItemMagicToolController.h"
#include "board/model/ItemMagicTool.h"
#include "board/views/TypedItemObject.h"
#include "engine/core/GameObject.h"

class ItemMagicToolObject : public TypedItemObject<ItemMagicTool> {
public:
    bool Initialize() override;
    void Set(ItemMagicTool* item) override;
    void UpdateObject();

protected:
    ItemController* ControllerOf() override {
        // A controller already on the pooled object is reused, not added twice.
        return GetGameObject()->GetOrAddComponent<ItemMagicToolController>();
    }

private:
    eng::GameObject* _bubble = nullptr;
};
