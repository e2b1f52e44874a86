#pragma once
/// The view of a decoration spot: its sprite, drawn unrevealed (grey) until bought and revealed by the
/// "_FillAmount" float when bought; the point the camera looks at and where its purchase button stands.
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "frame/assets/Entity.h"

namespace eng {
class SpriteRenderer;
class Transform;
} // namespace eng
class MetaDecoItem;
class MetaPurchaseBtn;

class MetaDecoItemObject : public Entity {
public:
    static constexpr const char* TYPE_NAME = "MetaDecoItemObject";
    static constexpr const char* FILL_AMOUNT = "_FillAmount";
    static constexpr float FILL_DURATION = 0.5f;
    static constexpr const char* CAMERA_TR = "cameraTr";
    static constexpr const char* PURCHASE_BUTTON = "MetaPurchaseBtn";

    /// Once per pooled object: the sprite renderer and the camera point.
    bool Initialize() override;
    /// Binds the spot: a bought spot shows filled without a button; one not bought shows unrevealed with a
    /// purchase button at the camera point.
    void Set(MetaDecoItem* item);
    /// 0 not bought, 1 bought, between: the reveal under way.
    void SetFillAmount(float value);
    float FillAmount() const { return _fillAmount; }

    /// The camera glides to the spot and zooms in (dropped at once when the camera is busy).
    eng::Task<> MoveCamera();
    /// The reveal: the build sound and the fill to 1, then the button goes.
    eng::Task<> PurchaseAnimation();
    /// Filled, no tween, no button: how every purchase ends, skipped or not.
    void ForceCompletePurchaseVisual();
    /// The button back to its pool, if one is held.
    void ReleasePurchaseButton();

    MetaDecoItem* DecoItem() const { return _decoItem; }
    MetaPurchaseBtn* PurchaseBtn() const;
    eng::Transform* CameraTr() const { return _cameraTr; }

protected:
    bool WantsUpdate() const override { return false; }
    void OnDestroy() override;

private:
    MetaDecoItem* _decoItem = nullptr;
    eng::SpriteRenderer* _spriter = nullptr;
    eng::WeakRef<MetaPurchaseBtn> _purchaseBtn;
    eng::Transform* _cameraTr = nullptr;
    float _fillAmount = 1;
    eng::TweenHandle _fillTweener;
};
