#pragma once
/// Sets its canvas's scale factor: a constant, or from the screen against a reference resolution.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {

class CanvasScaler final : public Component {
public:
    enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };
    static constexpr Vec2 DEFAULT_REFERENCE{1080, 1920};

    ScaleMode GetScaleMode() const { return _mode; }
    void SetScaleMode(ScaleMode mode);
    /// The factor in constant pixel size mode.
    float ConstantScaleFactor() const { return _constantFactor; }
    void SetConstantScaleFactor(float factor);
    Vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vec2 reference);
    /// 0 matches the width, 1 the height, between blends them logarithmically.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);

    /// The factor for a screen of this size.
    float ComputeScaleFactor(Vec2 screen) const;
    /// The factor in use now (the canvas's).
    float ScaleFactor() const;
    /// 2^((1-m)·log2(W/refW) + m·log2(H/refH)).
    static float ScreenMatchFactor(Vec2 screen, Vec2 reference, float match);

protected:
    void OnEnable() override { Apply(); }
    void OnDisable() override { Apply(); }
    bool WantsUpdate() const override { return false; }

private:
    void Apply();

    ScaleMode _mode = ScaleMode::ConstantPixelSize;
    float _constantFactor = 1;
    Vec2 _reference = DEFAULT_REFERENCE;
    float _match = 0;
};

} // namespace eng
