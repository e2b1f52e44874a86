/*
 * Wraps the base class's preparation and checks around one tween sequence. TweenSetAsync lets the
 * base prepare the view, then applies the subclass's start state. PlayTweenAsync and
 * CloseTweenAsync give up with false if the base rejects the view, and otherwise hand over to
 * RunSequenceAsync, which collects the subclass's steps and turns the sequence's callbacks into an
 * awaited bool. The binding is taken as a shared_ptr by value, so each coroutine keeps it alive
 * while suspended.
 */
#include "uimodule/tween/Transition.h"

#include <exception>

#include "engine/async/Awaitable.h"
#include "engine/async/CompletionSource.h"
#include "engine/base/Log.h"
#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "uimodule/utility/MainLoop.h"

namespace uimodule {

float Transition::HeightOrScreen(const eng::RectTransform& rect) {
    const float h = rect.Size().y;
    // With a height of 0 the slide would start at its end point and not move, so the screen height
    // stands in.
    return h > 0 ? h : float(eng::Platform::ScreenHeight());
}

eng::Task<> Transition::TweenSetAsync(std::shared_ptr<TweenBinding> view, eng::RectTransform* transform,
                                      eng::CancellationToken cancellationToken) {
    // The base goes first because its reset would overwrite the start state. It runs outside the
    // try, so what it throws reaches the awaiting caller.
    co_await BaseTween::TweenSetAsync(view, transform, cancellationToken);
    eng::RectTransform* rect = view->Rect();
    if (!rect) co_return;
    try {
        SwitchToMainThread(cancellationToken);
        if (!rect->GetGameObject()->ActiveInHierarchy()) co_return;
        ApplyStartState(*rect);
    } catch (const eng::OperationCanceledException&) {
    } catch (const std::exception& e) {
        eng::Log::Error("[" + std::string(Name()) + "] Error in TweenSetAsync: " + e.what() + "\n");
    }
}

eng::Task<bool> Transition::PlayTweenAsync(std::shared_ptr<TweenBinding> view,
                                           eng::CancellationToken cancellationToken) {
    const bool valid = co_await BaseTween::PlayTweenAsync(view, cancellationToken);
    if (!valid) co_return false;
    const bool ended = co_await RunSequenceAsync(view, cancellationToken, true);
    co_return ended;
}

eng::Task<bool> Transition::CloseTweenAsync(std::shared_ptr<TweenBinding> view,
                                            eng::CancellationToken cancellationToken) {
    const bool valid = co_await BaseTween::CloseTweenAsync(view, cancellationToken);
    if (!valid) co_return false;
    const bool ended = co_await RunSequenceAsync(view, cancellationToken, false);
    co_return ended;
}

eng::Task<bool> Transition::RunSequenceAsync(std::shared_ptr<TweenBinding> view, eng::CancellationToken token,
                                             bool open) {
    try {
        // Both callbacks below hold a copy of this source and the first result set stands, so a
        // kill that follows completion does not turn true into false.
        eng::CompletionSource<bool> done;
        SwitchToMainThread(token);
        eng::RectTransform* rect = view->Rect();
        eng::CanvasGroup* group = view->AlphaGroup();
        // Checked before the sequence is created, so a view without a rect or group leaves no
        // empty sequence behind.
        if (!rect || !group) co_return false;
        eng::SequenceHandle sequence = eng::Tweens::Sequence();
        view->activeSequence = sequence;
        sequence.SetId(view->tweenId).SetLink(rect->GetGameObject());
        if (open)
            AddOpenSteps(sequence, *rect, *group);
        else
            AddCloseSteps(sequence, *rect, *group);
        // A sequence killed before its end (its view destroyed, or killed by id) ends the call with false
        // instead of leaving it waiting.
        sequence.OnComplete([done]() mutable { done.TrySetResult(true); }).OnKill([done]() mutable {
            done.TrySetResult(false);
        });
        // No cancel action is passed here, so the token ends the wait without touching the
        // sequence.
        co_return co_await eng::Awaitable<bool>(done, token);
    } catch (...) {
        co_return false;
    }
}

} // namespace uimodule
