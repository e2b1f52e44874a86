#pragma once
/// Turns the layout group beside it into animations: a child moved to another place glides there while every
/// child pulses, an inserted child scales in and a removed one scales out (its caller then takes it away).
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "ui/UI.h"

namespace eng {
class LayoutGroup;
class ContentSizeFitter;
class Transform;
} // namespace eng

/// Every tween it starts is tracked until it dies; its waits run under a cancellation source of its own that
/// the release to the pool and the destruction cancel for good, after which the animated operations do
/// nothing.
class UI_AnimatedLayoutGroup : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_AnimatedLayoutGroup";
    static constexpr float END_SCALE = 1.0f;
    static constexpr size_t CAPACITY = 32;

    UI_AnimatedLayoutGroup();

    // Template settings.
    float animationDuration = 0.5f;
    eng::Ease animationEase = eng::Ease::OutBack;
    bool useScaleAnimation = true;
    eng::Vec3 scaleAnimationTarget{1.1f, 1.1f, 1.1f};
    float scaleAnimationDuration = 0.3f;

    bool Initialize() override;
    void OnRelease() override;

    void DetectLayoutGroup();
    void SetLayoutEnabled(bool enabled);
    void RefreshLayoutImmediate();
    bool IsAnimating() const { return isAnimating; }

    /// Gives target the sibling index (clamped to the children) and animates every child to its new place.
    eng::Task<> MoveToIndexWithAnimation(eng::Transform* target, int targetIndex);
    eng::Task<> MoveToLastWithAnimation(eng::Transform* target);
    /// Makes newChild the last child (local values kept, at startPosition when given) and scales it in.
    eng::Task<> InsertWithAnimation(eng::Transform* newChild, std::optional<eng::Vec3> startPosition = {});
    /// Scales target out; it stays in place for the caller to take away.
    eng::Task<> RemoveWithAnimation(eng::Transform* target);
    /// Records the positions, runs layoutChange, lets the layout settle and animates to the new positions.
    eng::Task<> ExecuteLayoutAnimationSafe(std::function<void()> layoutChange);

    void StoreCurrentPositions();
    void StoreTargetPositions();
    void RestoreOriginalPositions();
    eng::Task<> AnimateToTargetPositions();
    /// An immediate layout pass; a failure is logged as a warning.
    void SafeForceLayoutUpdate();

    /// Jumps every tracked tween but the inserts' scale-ins to its end; layout group on.
    void CompleteAnimation();
    void KillAllTrackedTweens();
    void CleanupResources();
    void TrackTween(const eng::TweenRef& tween);
    void RemoveTweenFromTracking(const eng::TweenRef& tween);
    size_t TrackedTweenCount() const { return activeTweens.size(); }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Usable() const;
    /// The body tied to the element's source, awaited so that a cancellation ends it quietly.
    eng::Task<> Guarded(eng::Task<> body);
    eng::Task<> MoveBody(eng::WeakRef<eng::GameObject> target, int targetIndex);
    eng::Task<> InsertBody(eng::WeakRef<eng::GameObject> child);
    eng::Task<> RemoveBody(eng::WeakRef<eng::GameObject> target);
    eng::Task<> LayoutBody(std::function<void()> layoutChange);
    eng::Task<> AnimateBody();
    bool IsChild(const eng::Transform* t) const;

    bool isAnimating = false;
    eng::LayoutGroup* layoutGroup = nullptr;
    eng::ContentSizeFitter* contentSizeFitter = nullptr;
    std::unique_ptr<eng::CancellationSource> cancellationTokenSource;
    std::vector<eng::WeakRef<eng::GameObject>> cachedChildren;
    std::unordered_map<const eng::GameObject*, eng::Vec3> originalPositions;
    std::unordered_map<const eng::GameObject*, eng::Vec3> targetPositions;
    std::vector<eng::Task<>> reusableTaskList;
    std::vector<eng::TweenRef> activeTweens;
    std::vector<eng::TweenRef> _insertScaleTweens;
};
