#pragma once
/// Fits UI panels to the device's safe area (the screen without notches, rounded corners and system bars):
/// each panel's anchors become the safe rectangle as fractions of the screen, per axis, set at once or
/// tweened. While enabled it checks the safe area and the screen size every half second of game time and
/// fits again when either changed, which covers rotations.
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace eng {
class RectTransform;
}

namespace uimodule {

class SafeArea final : public eng::Component {
public:
    static constexpr std::string_view TYPE_NAME = "SafeArea";
    static constexpr double CHECK_INTERVAL = 0.5;

    // Settings, set where the component is placed.
    std::vector<eng::WeakRef<eng::RectTransform>> safePanels;
    /// Fit the horizontal edges; off, the panels span the full width.
    bool conformX = true;
    /// Fit the vertical edges; off, the panels span the full height.
    bool conformY = true;
    float animationDuration = 0.3f;
    eng::Ease animationEase = eng::Ease::OutQuad;
    bool animateChanges = true;

    /// Fits at once.
    void RefreshSafeArea() { ApplySafeArea(); }
    /// Appends the panel (again, if it is there already) and fits.
    void AddPanel(eng::RectTransform* panel);
    /// Takes the first occurrence of the panel out, leaving its anchors as they are.
    void RemovePanel(eng::RectTransform* panel);
    bool IsAnimating() const { return _isAnimating; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void ApplySafeArea();
    eng::Task<> StartResolutionValidation(eng::CancellationToken token);
    void UpdateSafeAreaPanels(eng::Vec2 anchorMin, eng::Vec2 anchorMax);
    static void SetPanelAnchors(eng::RectTransform& panel, eng::Vec2 anchorMin, eng::Vec2 anchorMax);
    void AnimatePanelAnchors(eng::RectTransform& panel, eng::Vec2 anchorMin, eng::Vec2 anchorMax);
    void StopValidation();

    eng::Rect _lastSafeArea;
    int _lastScreenWidth = 0;
    int _lastScreenHeight = 0;
    bool _isAnimating = false;
    std::unique_ptr<eng::CancellationSource> _validationCts;
};

} // namespace uimodule
