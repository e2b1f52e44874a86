#pragma once
/// A pooled reward icon of the fly effect: what it carries, and the arrival it reports when it goes back to
/// its pool.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/core/Event.h"
#include "frame/assets/Entity.h"
#include "frame/types/RewardItem.h"

namespace eng {
class Transform;
}
class UI_Image;

class ItemDisplay : public Entity {
public:
    /// Raised once per icon that lands (is deactivated) carrying a quantity; the game data advances the
    /// matching display value by it.
    static inline eng::Event<RewardType, int64_t> OnItemReceived;

    const RewardItem& Item() const { return _item; }
    /// Initialises and keeps the item; the screen icon also places and paints itself.
    virtual void Set(const RewardItem& item, eng::Vec3 position);
    /// Back to the pool.
    void Destroy();

protected:
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

    RewardItem _item;
};

/// The icon on the screen overlay "UI_Overlay"; positions are screen pixels.
class ItemDisplayUI : public ItemDisplay {
public:
    static constexpr const char* TYPE_NAME = "ItemDisplayUI";
    static constexpr const char* OVERLAY = "UI_Overlay";

    bool Initialize() override;
    void Set(const RewardItem& item, eng::Vec3 position) override;

private:
    eng::Transform* _overlayUI = nullptr;
    UI_Image* _imgIcon = nullptr;
};
