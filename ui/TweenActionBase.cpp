/*
 * Runs the sequences of the popup part animations. HidePart stores weak references to the part and
 * its canvas group; PlaySequence resolves them again when an animation starts and when it ends, so
 * a part destroyed in between is not touched.
 */
#include "ui/TweenActionBase.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

eng::Transform* TweenActionBase::LiveTransform() const {
    eng::GameObject* go = _object.Get();
    return go ? &go->GetTransform() : nullptr;
}

void TweenActionBase::HidePart(eng::Transform& transform) {
    eng::GameObject* go = transform.GetGameObject();
    _object = go;
    auto* group = go->GetOrAddComponent<eng::CanvasGroup>();
    group->SetAlpha(0);
    _canvasGroup = group;
}

void TweenActionBase::PlaySequence(std::function<void()> complete, Fades fades, const Steps& steps,
                                   std::function<void(eng::Transform&)> restore) {
    if (_isPlaying) return;
    eng::Transform* t = LiveTransform();
    eng::CanvasGroup* group = fades == Fades::Yes ? _canvasGroup.Get() : nullptr;
    // The caller still gets its report, so a popup waiting for its closing animation is not stuck
    // when the part is gone.
    if (!t || (fades == Fades::Yes && !group)) {
        if (complete) complete();
        return;
    }
    _isPlaying = true;
    KillCurrentSequence();
    _currentSequence = eng::Tweens::Sequence();
    steps(_currentSequence, *t, group);
    _currentSequence.SetUpdate(true)
        .SetLink(t->GetGameObject())
        .OnComplete([this, complete = std::move(complete), restore = std::move(restore)] {
            // Cleared first, so that complete may start the next animation at once; with the mark
            // still set that request would be dropped. The restore comes before complete, which
            // thus finds the part at rest.
            _isPlaying = false;
            if (restore)
                if (eng::Transform* live = LiveTransform()) restore(*live);
            if (complete) complete();
        });
}

void TweenActionBase::KillCurrentSequence() {
    if (_currentSequence.IsActive()) _currentSequence.Kill();
    _currentSequence = {};
}

void TweenActionBase::CompleteCurrentSequence() {
    if (_currentSequence.IsActive()) _currentSequence.Complete();
}
