/*
 * Runs caller-built sequences on a rect and reports how they ended, by callback or as an awaited
 * bool. AnimateSafely and AnimateSafelyAsync share one path: check that the rect is active, kill
 * the tweens on its object, link a new sequence to that object, let the caller's setup fill it,
 * then attach the end callbacks. Standard exceptions raised while building or killing are logged
 * and replaced by a fallback result. No state is kept between calls.
 */
#include "uimodule/tween/TweenExtensions.h"

#include <exception>
#include <string>

#include "engine/async/Awaitable.h"
#include "engine/async/CompletionSource.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "uimodule/utility/MainLoop.h"

namespace uimodule {
namespace {

bool ActiveRect(eng::RectTransform* rect) {
    return rect && rect->GetGameObject()->ActiveInHierarchy();
}

void KillTweensOf(eng::RectTransform& rect) {
    // The target is the game object, not the rect, so tweens registered under another target are
    // not reached. Without a current manager nothing is killed.
    if (eng::TweenManager* tweens = eng::TweenManager::Current()) tweens->KillByTarget(rect.GetGameObject());
}

} // namespace

eng::SequenceHandle TweenExtensions::CreateSafeSequence(eng::Component* context,
                                                        const eng::SequenceHandle& oldSequence) {
    try {
        if (oldSequence.IsActive()) oldSequence.Kill();
        eng::SequenceHandle sequence = eng::Tweens::Sequence();
        if (context) sequence.SetLink(context->GetGameObject());
        return sequence;
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Error in CreateSafeSequence: ") + e.what());
        // The fallback lets the caller go on appending steps, but it has no link to the context's
        // object.
        return eng::Tweens::Sequence();
    }
}

eng::SequenceHandle TweenExtensions::AnimateSafely(eng::RectTransform* rect, Setup setupAnimation,
                                                   std::function<void()> onComplete) {
    if (ActiveRect(rect)) {
        try {
            // Killed before the new sequence is filled, so older tweens do not compete with it for
            // the same properties.
            KillTweensOf(*rect);
            eng::SequenceHandle sequence = eng::Tweens::Sequence();
            sequence.SetLink(rect->GetGameObject());
            // Calling an empty std::function throws, so a missing setup is skipped and the
            // sequence stays without steps.
            if (setupAnimation) setupAnimation(sequence);
            // The callback runs after this method has returned, out of reach of the outer try, so
            // it needs a handler of its own. It captures a copy of onComplete for the same reason.
            sequence.OnComplete([onComplete] {
                if (!onComplete) return;
                try {
                    onComplete();
                } catch (const std::exception& e) {
                    eng::Log::Error(std::string("Error in AnimateSafely callback: ") + e.what());
                }
            });
            return sequence;
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("Error in AnimateSafely: ") + e.what());
        }
    }
    // Also reached when building the sequence threw, so the caller's follow-up still runs although
    // the animation could not be set up.
    if (onComplete) onComplete();
    return {};
}

eng::Task<bool> TweenExtensions::AnimateSafelyAsync(eng::RectTransform* rect, Setup setupAnimation,
                                                    eng::CancellationToken cancellationToken) {
    if (!ActiveRect(rect)) co_return false;
    try {
        SwitchToMainThread(cancellationToken);
        KillTweensOf(*rect);
        eng::CompletionSource<bool> done;
        eng::SequenceHandle sequence = eng::Tweens::Sequence();
        sequence.SetLink(rect->GetGameObject());
        if (setupAnimation) setupAnimation(sequence);
        // Either ending settles the same source: completion gives true, and a kill before
        // completion gives false, so the awaiting caller is released in both cases.
        sequence.OnComplete([done]() mutable { done.TrySetResult(true); }).OnKill([done]() mutable {
            done.TrySetResult(false);
        });
        // Runs on cancellation. The lambda holds its own copy of the handle and tests it first, as
        // the sequence may have ended by then.
        co_return co_await eng::Awaitable<bool>(done, cancellationToken, [sequence] {
            if (sequence.IsActive()) sequence.Kill();
        });
    } catch (const eng::OperationCanceledException&) {
        co_return false;
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Error in AnimateSafelyAsync: ") + e.what());
        co_return false;
    }
}

void TweenExtensions::SafeKill(const eng::TweenRef& tween, bool complete) {
    if (!tween.IsActive()) return;
    try {
        tween.Kill(complete);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Error in SafeKill: ") + e.what());
    }
}

// The tween handle is taken by value because the coroutine still needs it after suspending, when a
// caller's temporary would be gone.
eng::Task<bool> TweenExtensions::ExecuteAndWaitAsync(eng::TweenRef tween,
                                                     eng::CancellationToken cancellationToken) {
    // A tween that is no longer active gives false even if it completed before this call, so start
    // waiting while it is live.
    if (!tween.IsActive()) co_return false;
    try {
        co_return co_await tween.ToTask(cancellationToken);
    } catch (const eng::OperationCanceledException&) {
        co_return false;
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Error in ExecuteAndWaitAsync: ") + e.what());
        co_return false;
    }
}

} // namespace uimodule
