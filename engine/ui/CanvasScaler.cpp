/*
 * Turns a scale mode and its settings into a factor. Setters store the value and call Apply, which
 * has the canvas resize itself; the canvas then calls back ComputeScaleFactor.
 */
#include "engine/ui/CanvasScaler.h"
#include "engine/core/GameObject.h"

#include <cmath>

#include "engine/ui/Canvas.h"

namespace eng {

void CanvasScaler::SetScaleMode(ScaleMode mode) {
    _mode = mode;
    Apply();
}

void CanvasScaler::SetConstantScaleFactor(float factor) {
    _constantFactor = factor;
    Apply();
}

void CanvasScaler::SetReferenceResolution(Vec2 reference) {
    _reference = reference;
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = Clamp01(match);
    Apply();
}

float CanvasScaler::ScreenMatchFactor(Vec2 screen, Vec2 reference, float match) {
    // Keeps the logarithms away from zero and negative ratios.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    // A 2160x1920 screen against 1080x1920 has logs 1 and 0; match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(Lerp(logW, logH, match));
}

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _constantFactor;
    return ScreenMatchFactor(screen, _reference, _match);
}

float CanvasScaler::ScaleFactor() const {
    Canvas* canvas = GetComponent<Canvas>();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

void CanvasScaler::Apply() {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->UpdateRootGeometry();
}

} // namespace eng
