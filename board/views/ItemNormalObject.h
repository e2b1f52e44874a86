#pragma once
/// The view of a normal item: its picture or box, the web of a frozen item and the bubble.
#include "board/model/ItemNormal.h"
#include "board/views/TypedItemObject.h"
#include "engine/core/GameObject.h"

class ItemNormalObject : public TypedItemObject<ItemNormal> {
public:
    static constexpr float FROZEN_ALPHA = 0.8f;

    bool Initialize() override;
    void Set(ItemNormal* item) override;
    /// After a state or bubble change: opens the box with smoke, shows the bubble and the freeze look.
    void UpdateObject();
    void UpdateFreezeItem();

private:
    eng::GameObject* _web = nullptr;
    eng::GameObject* _box = nullptr;
    eng::GameObject* _bubble = nullptr;
};
