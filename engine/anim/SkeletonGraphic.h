#pragma once
/// A skeleton-animated figure on a canvas: drawn in hierarchy order with the other graphics, its skeleton's
/// origin at the rectangle's pivot, under the canvas's alpha groups and masks.
#include "engine/core/Redraw.h"
#include <string>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/ui/Graphic.h"

namespace eng {

class SkeletonGraphic final : public Graphic, public SkeletonAnimator {
public:
    static constexpr const char* TYPE_NAME = "SkeletonGraphic";

    /// Not a pointer target unless asked.
    SkeletonGraphic() { SetRaycastTarget(false); }

    /// UI units per skeleton unit, on top of the data's own (the data's ppu units make 100 UI units, as a
    /// sprite's pixels do on an image).
    float Scale() const { return _scale; }
    void SetScale(float scale) {
        _scale = scale;
        Redraw::Mark();
    }
    /// What the figure plays once it wakes with data (prefab placement); empty plays nothing.
    void SetStartingAnimation(std::string name, bool loop) {
        _startAnimation = std::move(name);
        _startLoop = loop;
        Redraw::Mark();
    }

    void Draw(UiDrawContext& ctx) override;

protected:
    void Awake() override;
    void Update() override { AdvanceFrame(); }
    bool WantsUpdate() const override { return true; }
    std::string Describe() const override;

private:
    float _scale = 1;
    std::string _startAnimation;
    bool _startLoop = true;
};

} // namespace eng
