/*
 * Prepares a view for a transition and settles what ran on it before. TweenSetAsync comes first:
 * it fills the shared TweenBinding and sets the start state. PlayTweenAsync and CloseTweenAsync
 * then take the same path: finish the old sequence, wait a frame and check the view. The state of
 * each view lives in its binding, so one transition object can serve several views.
 */
#include "uimodule/tween/BaseTween.h"

#include <exception>

#include <fmt/format.h>

#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "uimodule/utility/MainLoop.h"

namespace uimodule {

void TweenBinding::Bind(eng::RectTransform& view, std::string_view transitionName) {
    rect = &view;
    eng::GameObject* go = view.GetGameObject();
    eng::CanvasGroup* group = go->GetComponent<eng::CanvasGroup>();
    if (!group) group = go->AddComponent<eng::CanvasGroup>();
    alphaGroup = group;
    // The instance id keeps views apart: a transition named "Fade" on rect 42 gives "Fade_42", and
    // killing by that id leaves the same transition on other views running.
    tweenId = fmt::format("{}_{}", transitionName, view.GetInstanceID());
}

std::string BaseTween::Tag() const {
    return fmt::format("[{}]", Name());
}

eng::Task<> BaseTween::TweenSetAsync(std::shared_ptr<TweenBinding> view, eng::RectTransform* transform,
                                     eng::CancellationToken cancellationToken) {
    if (!transform) {
        eng::Log::Warning(Tag() + " TweenSetAsync received null transform");
        co_return;
    }
    try {
        SwitchToMainThread(cancellationToken);
        view->rect = transform;
        eng::Transform& t = transform->GetTransform();
        if (transform->GetGameObject()->ActiveInHierarchy()) {
            t.SetLocalPosition({0, 0, 0});
            t.SetLocalScale({0, 0, 0});
            t.SetLocalRotation(eng::Quat{});
        }
        // The alpha group is taken (or added) at once: a view that shows for a frame before it fades in
        // would flash.
        view->Bind(*transform, Name());
        // Comes after Bind, which supplies the alpha group. An inactive view skips the reset above
        // but is still bound and made transparent.
        view->AlphaGroup()->SetAlpha(0);
    } catch (const eng::OperationCanceledException&) {
        eng::Log::Info(Tag() + " TweenSetAsync was cancelled");
    } catch (const std::exception& e) {
        eng::Log::Error(Tag() + " Error in TweenSetAsync: " + e.what() + "\n");
    }
}

eng::Task<bool> BaseTween::PlayTweenAsync(std::shared_ptr<TweenBinding> view,
                                          eng::CancellationToken cancellationToken) {
    return KillAndCheckAsync(std::move(view), cancellationToken, "PlayTweenAsync");
}

eng::Task<bool> BaseTween::CloseTweenAsync(std::shared_ptr<TweenBinding> view,
                                           eng::CancellationToken cancellationToken) {
    return KillAndCheckAsync(std::move(view), cancellationToken, "CloseTweenAsync");
}

// True means here that the view can be animated, not that a sequence has run. Cancellation during
// the wait is swallowed by KillActiveTweensAsync, so the result says nothing about the token. The
// binding is shared by value to outlive the suspension, while operation is only a view of text,
// which is why the callers pass literals.
eng::Task<bool> BaseTween::KillAndCheckAsync(std::shared_ptr<TweenBinding> view, eng::CancellationToken token,
                                             std::string_view operation) {
    try {
        co_await KillActiveTweensAsync(view, token);
        // Checked after the wait, because the view can be destroyed or deactivated during that
        // frame.
        co_return IsValid(*view);
    } catch (const std::exception& e) {
        eng::Log::Error(fmt::format("{} Error in {}: {}\n", Tag(), operation, e.what()));
        co_return false;
    }
}

eng::Task<> BaseTween::KillActiveTweensAsync(std::shared_ptr<TweenBinding> view,
                                             eng::CancellationToken token) {
    try {
        SwitchToMainThread(token);
        // The view's previous sequence jumps to its end, so the new one starts from a settled view.
        if (view->activeSequence.IsActive()) view->activeSequence.Kill(true);
        view->activeSequence = {};
        // Catches tweens that carry the view's id but are not held by the handle. The id is empty
        // until Bind has run.
        if (!view->tweenId.empty())
            if (eng::TweenManager* tweens = eng::TweenManager::Current()) tweens->KillById(view->tweenId);
        co_await eng::NextFrame(token);
    } catch (const eng::OperationCanceledException&) {
    } catch (const std::exception& e) {
        // Logged and not rethrown, so the caller still goes on to check the view.
        eng::Log::Error(Tag() + " Error in KillActiveTweensAsync: " + e.what() + "\n");
    }
}

bool BaseTween::IsValid(const TweenBinding& view) const {
    eng::RectTransform* rect = view.Rect();
    // The rect is tested first because the next check goes through it to reach the object.
    if (!rect) {
        eng::Log::Warning(Tag() + " Rect is null");
        return false;
    }
    if (!rect->GetGameObject()->ActiveInHierarchy()) {
        eng::Log::Warning(Tag() + " the view's object is not active in the hierarchy");
        return false;
    }
    if (!view.AlphaGroup()) {
        eng::Log::Warning(Tag() + " the view has no alpha group");
        return false;
    }
    return true;
}

} // namespace uimodule
