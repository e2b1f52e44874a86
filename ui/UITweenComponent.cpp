/*
 * Chooses one animation strategy when the part wakes and passes open, close, complete and kill
 * requests on to it. Before that the requests do nothing, and their onComplete is not called
 * either.
 */
#include "ui/UITweenComponent.h"

#include "ui/ModalAction.h"
#include "ui/PopupAction.h"

void UITweenComponent::Awake() {
    if (_tweenType == TweenType::Modal)
        _tweenAction = std::make_unique<ModalAction>();
    else
        _tweenAction = std::make_unique<PopupAction>();
}

void UITweenComponent::PlayTween(std::function<void()> onComplete) {
    if (!_tweenAction) return;
    _tweenAction->TweenSet(GetTransform());
    _tweenAction->PlayTween([this, onComplete = std::move(onComplete)] {
        // The part's own event comes first, so its listeners run before the caller's onComplete.
        OnTweenComplete.Raise();
        if (onComplete) onComplete();
    });
}

void UITweenComponent::CloseTween(std::function<void()> onComplete) {
    if (!_tweenAction) return;
    _tweenAction->CloseTween([this, onComplete = std::move(onComplete)] {
        OnTweenComplete.Raise();
        if (onComplete) onComplete();
    });
}

void UITweenComponent::CompleteTween() {
    if (_tweenAction) _tweenAction->CompleteCurrentSequence();
}

void UITweenComponent::OnDestroy() {
    // Pending callbacks capture this, so the sequence is stopped before the component goes.
    if (_tweenAction) _tweenAction->KillCurrentSequence();
}
