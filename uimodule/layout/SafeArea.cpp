/*
 * Turns the platform's safe rectangle into anchor fractions and hands them to the listed panels,
 * directly or through a tween. Enabling fits once and starts a polling loop; disabling or
 * destroying cancels it. The loop compares the platform's current values with the ones last
 * recorded by ApplySafeArea, which the public calls go through as well. While a tween runs,
 * _isAnimating holds new fits back.
 */
#include "uimodule/layout/SafeArea.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace uimodule {

void SafeArea::OnEnable() {
    // A loop left from an earlier enable is cancelled first, so that two do not poll side by side.
    StopValidation();
    _validationCts = std::make_unique<eng::CancellationSource>();
    ApplySafeArea();
    eng::Task<> loop = StartResolutionValidation(_validationCts->Token());
    loop.StopOn(_validationCts->Token());
    loop.Forget("[SafeArea] resolution validation");
}

void SafeArea::OnDisable() {
    StopValidation();
}

void SafeArea::OnDestroy() {
    StopValidation();
}

void SafeArea::StopValidation() {
    if (!_validationCts) return;
    _validationCts->Cancel();
    _validationCts.reset();
}

void SafeArea::AddPanel(eng::RectTransform* panel) {
    if (!panel || panel->IsBeingDestroyed()) return;
    safePanels.emplace_back(panel);
    ApplySafeArea();
}

void SafeArea::RemovePanel(eng::RectTransform* panel) {
    if (!panel) return;
    // An entry whose panel is gone gives null, and panel is not null here, so such entries are
    // passed over.
    auto it =
        std::find_if(safePanels.begin(), safePanels.end(), [&](const auto& p) { return p.Get() == panel; });
    if (it != safePanels.end()) safePanels.erase(it);
}

void SafeArea::ApplySafeArea() {
    // Returns before recording anything, so a rotation during a tween still differs from the
    // recorded values and the loop fits it at a check after the tween.
    if (_isAnimating) return;
    eng::Rect area = eng::Platform::SafeArea();
    const int width = eng::Platform::ScreenWidth();
    const int height = eng::Platform::ScreenHeight();
    // Recorded before the checks: a refused safe area is not tried again until something changes.
    _lastSafeArea = area;
    _lastScreenWidth = width;
    _lastScreenHeight = height;
    // An axis that is left out takes the whole screen, which gives it anchors 0 and 1.
    if (!conformX) {
        area.x = 0;
        area.w = float(width);
    }
    if (!conformY) {
        area.y = 0;
        area.h = float(height);
    }
    if (width <= 0 || height <= 0) return;
    // On a 1000 by 2000 screen, an area at y 100 with height 1800 gives vertical anchors 0.05 and
    // 0.95.
    const eng::Vec2 anchorMin{area.x / float(width), area.y / float(height)};
    const eng::Vec2 anchorMax{(area.x + area.w) / float(width), (area.y + area.h) / float(height)};
    // NaN needs its own test because NaN < 0 is false. One bad value refuses the whole fit and
    // leaves the panels' anchors alone.
    for (float v : {anchorMin.x, anchorMin.y, anchorMax.x, anchorMax.y})
        if (std::isnan(v) || v < 0) return;
    UpdateSafeAreaPanels(anchorMin, anchorMax);
}

void SafeArea::UpdateSafeAreaPanels(eng::Vec2 anchorMin, eng::Vec2 anchorMax) {
    // A copy: a tween callback may change the list.
    const auto panels = safePanels;
    for (const auto& p : panels) {
        eng::RectTransform* panel = p.Get();
        if (!panel || panel->IsBeingDestroyed()) continue;
        if (animateChanges)
            AnimatePanelAnchors(*panel, anchorMin, anchorMax);
        else
            SetPanelAnchors(*panel, anchorMin, anchorMax);
    }
}

void SafeArea::SetPanelAnchors(eng::RectTransform& panel, eng::Vec2 anchorMin, eng::Vec2 anchorMax) {
    panel.SetAnchorMin(anchorMin);
    panel.SetAnchorMax(anchorMax);
}

void SafeArea::AnimatePanelAnchors(eng::RectTransform& panel, eng::Vec2 anchorMin, eng::Vec2 anchorMax) {
    // The panel's sequence is bound to it, so a later fit of the same panel stops it first.
    if (eng::TweenManager* tweens = eng::TweenManager::Current()) tweens->KillByTarget(&panel);
    // Set after the kill above, because killing the earlier sequence can run its settled callback,
    // which clears the flag.
    _isAnimating = true;
    // Weak, since the component can be destroyed while the tween still runs.
    const eng::WeakRef<SafeArea> self(this);
    auto settled = [self] {
        if (SafeArea* area = self.Get()) area->_isAnimating = false;
    };
    eng::Tweens::Sequence()
        .Append(eng::Tweens::To(&panel, &eng::RectTransform::AnchorMin, &eng::RectTransform::SetAnchorMin,
                                anchorMin, animationDuration)
                    .SetEase(animationEase))
        .Join(eng::Tweens::To(&panel, &eng::RectTransform::AnchorMax, &eng::RectTransform::SetAnchorMax,
                              anchorMax, animationDuration)
                  .SetEase(animationEase))
        .SetTarget(static_cast<const eng::Object*>(&panel))
        .OnComplete(settled)
        // A panel destroyed mid-tween must not leave the fitting blocked for good.
        .OnKill(settled);
}

eng::Task<> SafeArea::StartResolutionValidation(eng::CancellationToken token) {
    // The try encloses the whole loop, so an error ends the polling until the next enable.
    // Cancellation is the ordinary way out and is not logged.
    try {
        while (!token.IsCancellationRequested() && GetGameObject()->ActiveInHierarchy()) {
            const eng::Rect area = eng::Platform::SafeArea();
            if (!(area == _lastSafeArea) || eng::Platform::ScreenWidth() != _lastScreenWidth ||
                eng::Platform::ScreenHeight() != _lastScreenHeight)
                ApplySafeArea();
            co_await eng::Delay(CHECK_INTERVAL, token);
        }
    } catch (const eng::OperationCanceledException&) {
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("[SafeArea] Resolution validation error: ") + e.what());
    }
}

} // namespace uimodule
