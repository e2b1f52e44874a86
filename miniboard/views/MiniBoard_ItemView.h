#pragma once
/// What every event item view does whatever its item kind: finds its parts, shows the item in its cell,
/// keeps the last-value icon of the current mission, binds the controller and plays the hand-in flight.
#include "engine/core/Object.h"
#include "miniboard/views/MiniBoard_ItemObject.h"

namespace eng {
class GameObject;
class SpriteRenderer;
} // namespace eng

/// MiniBoard_TypedItemObject adds the item of one kind; this part never needs to know which.
class MiniBoard_ItemView : public MiniBoard_ItemObject {
public:
    static constexpr const char* LAST_VALUE_ICON = "LastValueIcon";
    static constexpr const char* ITEM_SPRITE = "ItemSprite";

    /// First call only: finds the icon and the picture.
    bool Initialize() override;
    MiniBoard_ItemController* Controller() const override;
    void AddController() override;
    bool IsLastValueIconActive() const override;
    /// Shown when the open board popup's current mission asks for this level or less (values only).
    void UpdateLastValueIcon();
    eng::Task<> SubmitItem(eng::Vec3 target) override;
    void SetOrder(int order) override;

    /// Going back to its pool: no flight, no controller binding.
    void OnRelease() override;

protected:
    /// Every showing: under the item's cell view at its centre, scale 1, rest order, the row's picture, the
    /// icon, the controller.
    void Show(MiniBoard_Item* item);
    /// Pooled views come back enabled without a new first set-up, so listening follows enable and disable.
    void OnEnable() override;
    void OnDisable() override;

    eng::GameObject* _lastValueIcon = nullptr;
    eng::SpriteRenderer* _itemSprite = nullptr;
    eng::WeakRef<MiniBoard_ItemController> _controller;
};
