#pragma once
/// The view of a generator or chest: its picture, charge bars, timer text, lock and active effect.
#include "board/input/ItemOriginController.h"
#include "board/model/ItemOrigin.h"
#include "board/views/TypedItemObject.h"
#include "engine/core/GameObject.h"

namespace eng {
class Canvas;
class Image;
class ParticleSystem;
} // namespace eng

class ItemOriginObject : public TypedItemObject<ItemOrigin> {
public:
    /// The bars and the timer draw this far above the picture.
    static constexpr int CANVAS_ORDER_OFFSET = 5;

    bool Initialize() override;
    void Set(ItemOrigin* item) override;
    void SetOrder(int order) override;
    /// The bars, the lock and the timer for the battery's count and the chest's lock.
    void UpdateBatteryDisplay();
    void UnlockEffect();
    /// The row's picture; a chest adds "_c" while locked and "_o" once open.
    std::string GetResourceName() const;
    /// "mm:ss" of what the timer shows now; empty when it shows nothing.
    std::string TimerText() const;

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;
    void OnDisable() override;
    ItemController* ControllerOf() override {
        return GetGameObject()->GetOrAddComponent<ItemOriginController>();
    }

private:
    eng::ParticleSystem* _activeEffect = nullptr;
    eng::GameObject* _battery = nullptr;
    eng::Image* _charge = nullptr;
    eng::Image* _overCharge = nullptr;
    eng::Text* _leftTime = nullptr;
    eng::GameObject* _lock = nullptr;
    eng::Canvas* _canvas = nullptr;
};
