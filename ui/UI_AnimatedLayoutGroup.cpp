/*
 * Glides the children of a layout group to their new places after a change, and scales single
 * children in and out. A move notes where the children stand, lets the layout place them once,
 * puts them back and tweens them across while the layout is off. The work runs in tasks tied to
 * one cancellation source, which Initialize creates and CleanupResources drops; without it a
 * request ends at once. Running tweens are tracked, so that a new move or OnDisable can complete
 * them and cleanup can kill them.
 */
#include "ui/UI_AnimatedLayoutGroup.h"

#include <algorithm>
#include <exception>

#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace {

// Gives a refused request something to await, like any other request.
eng::Task<> Done() {
    co_return;
}

/// Waits for a cancellable body without letting its cancellation through; touches nothing else.
eng::Task<> Quietly(eng::Task<> body) {
    // Only cancellation is swallowed; any other exception still reaches whoever awaits the task.
    try {
        co_await std::move(body);
    } catch (const eng::OperationCanceledException&) {
    }
}

/// Ends when the tween completes or is killed.
eng::Task<> Finished(eng::TweenRef tween) {
    co_await tween.ToTask();
}

} // namespace

UI_AnimatedLayoutGroup::UI_AnimatedLayoutGroup() {
    // Groups with more than CAPACITY children still work, the containers just grow.
    cachedChildren.reserve(CAPACITY);
    originalPositions.reserve(CAPACITY);
    targetPositions.reserve(CAPACITY);
    reusableTaskList.reserve(CAPACITY);
    activeTweens.reserve(CAPACITY);
}

bool UI_AnimatedLayoutGroup::Initialize() {
    // When the base refuses the call, the present source and the layout components found earlier
    // stay as they are.
    if (!UI::Initialize()) return false;
    DetectLayoutGroup();
    cancellationTokenSource = std::make_unique<eng::CancellationSource>();
    return true;
}

void UI_AnimatedLayoutGroup::DetectLayoutGroup() {
    layoutGroup = GetGameObject()->GetComponent<eng::LayoutGroup>();
    contentSizeFitter = GetGameObject()->GetComponent<eng::ContentSizeFitter>();
    // Only a warning: without a layout group SetLayoutEnabled does nothing and the rest still
    // runs.
    if (!layoutGroup) eng::Log::Warning("[UI_AnimatedLayoutGroup] No LayoutGroup component found!");
}

void UI_AnimatedLayoutGroup::SetLayoutEnabled(bool enabled) {
    if (layoutGroup) layoutGroup->SetEnabled(enabled);
}

void UI_AnimatedLayoutGroup::RefreshLayoutImmediate() {
    SafeForceLayoutUpdate();
}

// Must hold before Guarded or a body is called, as they use the source without testing it.
bool UI_AnimatedLayoutGroup::Usable() const {
    return cancellationTokenSource && !cancellationTokenSource->IsCancellationRequested();
}

bool UI_AnimatedLayoutGroup::IsChild(const eng::Transform* t) const {
    return t && t->GetGameObject()->Parent() == GetGameObject();
}

eng::Task<> UI_AnimatedLayoutGroup::Guarded(eng::Task<> body) {
    // Stopping on the token ends the body at cleanup, and Quietly turns that into a normal end. A
    // caller therefore cannot tell a cancelled animation from a finished one.
    body.StopOn(cancellationTokenSource->Token());
    return Quietly(std::move(body));
}

eng::Task<> UI_AnimatedLayoutGroup::MoveToIndexWithAnimation(eng::Transform* target, int targetIndex) {
    if (!IsChild(target) || !Usable()) return Done();
    return Guarded(MoveBody(target->GetGameObject(), targetIndex));
}

eng::Task<> UI_AnimatedLayoutGroup::MoveToLastWithAnimation(eng::Transform* target) {
    if (!IsChild(target)) return Done();
    return MoveToIndexWithAnimation(target, GetTransform().ChildCount() - 1);
}

// Takes a weak reference because the target may be destroyed or moved to another parent during the
// wait below, so it is looked up and its parent tested again afterwards.
eng::Task<> UI_AnimatedLayoutGroup::MoveBody(eng::WeakRef<eng::GameObject> target, int targetIndex) {
    if (isAnimating) {
        CompleteAnimation();
        // The frame lets the earlier run wake from its completed tweens and do its last steps.
        // Otherwise it could switch the layout back on in the middle of this run.
        co_await eng::NextFrame(cancellationTokenSource->Token());
    }
    eng::GameObject* go = target.Get();
    if (!go || go->Parent() != GetGameObject()) co_return;
    // std::clamp needs an upper bound not below the lower one, hence the max. With 4 children,
    // index 9 becomes 3 and index -2 becomes 0.
    const int last = std::max(GetTransform().ChildCount() - 1, 0);
    const int index = std::clamp(targetIndex, 0, last);
    isAnimating = true;
    co_await ExecuteLayoutAnimationSafe([target, index] {
        if (eng::GameObject* g = target.Get()) g->GetTransform().SetSiblingIndex(index);
    });
    isAnimating = false;
}

eng::Task<> UI_AnimatedLayoutGroup::ExecuteLayoutAnimationSafe(std::function<void()> layoutChange) {
    // When not usable the change itself is skipped too, not just its animation.
    if (!Usable()) return Done();
    return Guarded(LayoutBody(std::move(layoutChange)));
}

eng::Task<> UI_AnimatedLayoutGroup::LayoutBody(std::function<void()> layoutChange) {
    eng::CancellationToken token = cancellationTokenSource->Token();
    StoreCurrentPositions();
    // An enabled layout group would place the children itself and overwrite the positions set
    // here.
    SetLayoutEnabled(false);
    co_await eng::EndOfFrame(token);
    if (layoutChange) layoutChange();
    SetLayoutEnabled(true);
    co_await eng::EndOfFrame(token);
    SafeForceLayoutUpdate();
    // The children now stand where the layout wants them. For A, B, C at x 0, 100, 200 with A
    // moved to index 2, the targets are B 0, C 100, A 200. Restoring puts A back at 0, B at 100
    // and C at 200, and the glide starts from there.
    StoreTargetPositions();
    SetLayoutEnabled(false);
    RestoreOriginalPositions();
    co_await AnimateToTargetPositions();
    SetLayoutEnabled(true);
    SafeForceLayoutUpdate();
}

void UI_AnimatedLayoutGroup::StoreCurrentPositions() {
    originalPositions.clear();
    cachedChildren.clear();
    for (const auto& child : GetGameObject()->Children()) {
        // Weak references tell later steps whether a child still exists; the raw pointers in the
        // position maps serve only as keys.
        cachedChildren.emplace_back(child.get());
        originalPositions[child.get()] = child->GetTransform().LocalPosition();
    }
}

void UI_AnimatedLayoutGroup::StoreTargetPositions() {
    targetPositions.clear();
    for (const auto& child : GetGameObject()->Children())
        targetPositions[child.get()] = child->GetTransform().LocalPosition();
}

void UI_AnimatedLayoutGroup::RestoreOriginalPositions() {
    for (const auto& ref : cachedChildren) {
        eng::GameObject* child = ref.Get();
        if (!child) continue;
        auto it = originalPositions.find(child);
        if (it != originalPositions.end()) child->GetTransform().SetLocalPosition(it->second);
    }
}

eng::Task<> UI_AnimatedLayoutGroup::AnimateToTargetPositions() {
    if (!Usable()) return Done();
    return Guarded(AnimateBody());
}

eng::Task<> UI_AnimatedLayoutGroup::AnimateBody() {
    reusableTaskList.clear();
    for (const auto& ref : cachedChildren) {
        eng::GameObject* child = ref.Get();
        if (!child) continue;
        auto it = targetPositions.find(child);
        // A child that the change took out of the group has no target and is left alone. One that
        // the change added is not in cachedChildren, so it appears at its final place without a
        // glide.
        if (it == targetPositions.end()) continue;
        eng::Transform& t = child->GetTransform();
        eng::TweenHandle glide =
            eng::Tweens::LocalMove(t, it->second, animationDuration).SetEase(animationEase);
        TrackTween(glide);
        reusableTaskList.push_back(Finished(glide));
        if (useScaleAnimation) {
            // Half the time to grow and half to return: 0.3 seconds gives two steps of 0.15. The
            // return scale is read here, before the pulse has changed it.
            const float half = scaleAnimationDuration / 2;
            eng::SequenceHandle pulse = eng::Tweens::Sequence();
            pulse.Append(eng::Tweens::Scale(t, scaleAnimationTarget, half))
                .Append(eng::Tweens::Scale(t, t.LocalScale(), half));
            TrackTween(pulse);
            reusableTaskList.push_back(Finished(pulse));
        }
    }
    // This run owns its completions: a second run or a reset may reuse the list while these are awaited.
    std::vector<eng::Task<>> completions = std::move(reusableTaskList);
    reusableTaskList.clear();
    // Awaiting them in turn holds the run until each glide and pulse has ended, whichever ends
    // first.
    for (auto& task : completions)
        co_await task;
}

eng::Task<> UI_AnimatedLayoutGroup::InsertWithAnimation(eng::Transform* newChild,
                                                        std::optional<eng::Vec3> startPosition) {
    Initialize();
    if (!newChild || !Usable()) return Done();
    newChild->SetParent(&GetTransform(), false);
    newChild->SetAsLastSibling();
    // Set after the parent, because the position is local to this group.
    if (startPosition) newChild->SetLocalPosition(*startPosition);
    // Zero before the first wait, so the child is not drawn at full size ahead of its scale-in.
    newChild->SetLocalScale({0, 0, 0});
    return Guarded(InsertBody(newChild->GetGameObject()));
}

eng::Task<> UI_AnimatedLayoutGroup::InsertBody(eng::WeakRef<eng::GameObject> child) {
    co_await eng::EndOfFrame(cancellationTokenSource->Token());
    eng::GameObject* go = child.Get();
    if (!go || go->IsBeingDestroyed()) co_return;
    eng::TweenHandle scaleIn =
        eng::Tweens::Scale(go->GetTransform(), eng::Vec3{END_SCALE, END_SCALE, END_SCALE},
                           scaleAnimationDuration)
            .SetEase(eng::Ease::OutBack);
    // Listed separately so that CompleteAnimation leaves it running: a move or OnDisable does not
    // cut a new child's entrance short.
    _insertScaleTweens.push_back(scaleIn);
    TrackTween(scaleIn);
    co_await Finished(scaleIn);
}

eng::Task<> UI_AnimatedLayoutGroup::RemoveWithAnimation(eng::Transform* target) {
    Initialize();
    if (!IsChild(target) || !Usable()) return Done();
    return Guarded(RemoveBody(target->GetGameObject()));
}

eng::Task<> UI_AnimatedLayoutGroup::RemoveBody(eng::WeakRef<eng::GameObject> target) {
    eng::GameObject* go = target.Get();
    if (!go || go->IsBeingDestroyed()) co_return;
    eng::TweenHandle scaleOut =
        eng::Tweens::Scale(go->GetTransform(), eng::Vec3{0, 0, 0}, scaleAnimationDuration)
            .SetEase(eng::Ease::InBack);
    TrackTween(scaleOut);
    // The child stays in the group at scale zero; taking it out or releasing it is up to the
    // caller.
    co_await Finished(scaleOut);
}

void UI_AnimatedLayoutGroup::SafeForceLayoutUpdate() {
    eng::GameObject* go = GetGameObject();
    if (!go || go->IsBeingDestroyed() || !go->ActiveInHierarchy()) return;
    try {
        eng::Canvas::ForceUpdateCanvases();
        auto* rect = go->GetComponent<eng::RectTransform>();
        // With an active fitter the group is rebuilt twice, so the second pass lays the children
        // out in the size settled by the first.
        if (contentSizeFitter && contentSizeFitter->IsEnabled()) eng::LayoutRebuilder::ForceRebuild(rect);
        eng::LayoutRebuilder::ForceRebuild(rect);
        if (eng::GameObject* parent = go->Parent()) {
            // A parent that fits its content has to follow this group's new size.
            auto* fitter = parent->GetComponent<eng::ContentSizeFitter>();
            if (fitter && fitter->IsEnabled())
                eng::LayoutRebuilder::ForceRebuild(parent->GetComponent<eng::RectTransform>());
        }
    } catch (const std::exception& e) {
        // A failed rebuild is only logged, so the animation that asked for it carries on.
        eng::Log::WarningF("[UI_AnimatedLayoutGroup] SafeForceLayoutUpdate failed: {}", e.what());
    }
}

void UI_AnimatedLayoutGroup::TrackTween(const eng::TweenRef& tween) {
    if (!tween.IsActive()) return;
    activeTweens.push_back(tween);
    // The callback captures this, so tracked tweens must be killed before the component goes, as
    // CleanupResources does.
    eng::TweenHandle(tween).OnKill([this, tween] { RemoveTweenFromTracking(tween); });
}

void UI_AnimatedLayoutGroup::RemoveTweenFromTracking(const eng::TweenRef& tween) {
    activeTweens.erase(std::remove(activeTweens.begin(), activeTweens.end(), tween), activeTweens.end());
    _insertScaleTweens.erase(std::remove(_insertScaleTweens.begin(), _insertScaleTweens.end(), tween),
                             _insertScaleTweens.end());
}

void UI_AnimatedLayoutGroup::CompleteAnimation() {
    // Works on a copy, because a tween that ends can erase itself from activeTweens through its
    // kill callback.
    const std::vector<eng::TweenRef> tweens = activeTweens;
    for (auto it = tweens.rbegin(); it != tweens.rend(); ++it) {
        if (!it->IsActive()) continue;
        if (std::find(_insertScaleTweens.begin(), _insertScaleTweens.end(), *it) != _insertScaleTweens.end())
            continue;
        it->Complete();
    }
    SetLayoutEnabled(true);
    isAnimating = false;
}

void UI_AnimatedLayoutGroup::KillAllTrackedTweens() {
    const std::vector<eng::TweenRef> tweens = activeTweens;
    for (auto it = tweens.rbegin(); it != tweens.rend(); ++it)
        if (it->IsActive()) it->Kill();
    activeTweens.clear();
    _insertScaleTweens.clear();
}

void UI_AnimatedLayoutGroup::CleanupResources() {
    if (cancellationTokenSource && !cancellationTokenSource->IsCancellationRequested()) {
        // Cancel comes before the kills: Finished also ends on a kill, so a body still waiting
        // could otherwise go on with its next step.
        cancellationTokenSource->Cancel();
        cancellationTokenSource.reset();
    }
    KillAllTrackedTweens();
    if (eng::TweenManager* tweens = eng::TweenManager::Current()) {
        // Also ends tweens on this object and its direct children that were never tracked here.
        tweens->KillByTarget(static_cast<const eng::Object*>(GetGameObject()));
        for (const auto& child : GetGameObject()->Children())
            tweens->KillByTarget(static_cast<const eng::Object*>(child.get()));
    }
    originalPositions.clear();
    targetPositions.clear();
    cachedChildren.clear();
    reusableTaskList.clear();
    activeTweens.clear();
    _insertScaleTweens.clear();
    // A cancelled run may have stopped while the layout was off.
    SetLayoutEnabled(true);
    isAnimating = false;
}

void UI_AnimatedLayoutGroup::OnRelease() {
    CleanupResources();
}

void UI_AnimatedLayoutGroup::OnDisable() {
    // The source is kept, so animations can be requested again later, unlike after OnRelease,
    // which needs a new Initialize.
    CompleteAnimation();
}

void UI_AnimatedLayoutGroup::OnDestroy() {
    CleanupResources();
}
