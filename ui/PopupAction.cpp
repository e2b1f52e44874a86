#include "ui/PopupAction.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

eng::Transform* PopupAction::LiveTransform() const {
    eng::GameObject* go = _object.Get();
    return go ? &go->GetTransform() : nullptr;
}

void PopupAction::TweenSet(eng::Transform& transform) {
    eng::GameObject* go = transform.GetGameObject();
    _object = go;
    _originScale = transform.LocalScale();
    transform.SetLocalScale({0, 0, 0});
    auto* group = go->GetOrAddComponent<eng::CanvasGroup>();
    group->SetAlpha(0);
    _canvasGroup = group;
}

void PopupAction::PlayTween(std::function<void()> complete) {
    if (_isPlaying) return;
    eng::Transform* t = LiveTransform();
    eng::CanvasGroup* group = _canvasGroup.Get();
    if (!t || !group) {
        if (complete) complete();
        return;
    }
    _isPlaying = true;
    KillCurrentSequence();
    const eng::Vec3 s = _originScale;
    _currentSequence = eng::Tweens::Sequence();
    _currentSequence.Append(eng::Tweens::Scale(*t, s * 1.05f, 0.2f).SetEase(eng::Ease::OutBack, OVERSHOOT))
        .Append(eng::Tweens::Scale(*t, s * 0.98f, 0.06f).SetEase(eng::Ease::InSine))
        .Append(eng::Tweens::Scale(*t, s * 1.02f, 0.06f).SetEase(eng::Ease::OutSine))
        .Append(eng::Tweens::Scale(*t, s, 0.08f).SetEase(eng::Ease::InOutSine))
        .Insert(0, eng::Tweens::LocalRotate(*t, {0, 0, 2}, 0.12f).SetEase(eng::Ease::OutQuad))
        .Insert(0.12f, eng::Tweens::LocalRotate(*t, {0, 0, 0}, 0.12f).SetEase(eng::Ease::InOutSine))
        .Insert(0, eng::Tweens::Fade(*group, 1, 0.2f).SetEase(eng::Ease::OutQuad))
        .SetUpdate(true)
        .SetLink(t->GetGameObject())
        .OnComplete([this, complete = std::move(complete)] {
            _isPlaying = false;
            if (complete) complete();
        });
}

void PopupAction::CloseTween(std::function<void()> complete) {
    if (_isPlaying) return;
    eng::Transform* t = LiveTransform();
    if (!t) {
        if (complete) complete();
        return;
    }
    _isPlaying = true;
    KillCurrentSequence();
    _currentSequence = eng::Tweens::Sequence();
    _currentSequence
        .Append(eng::Tweens::Scale(*t, eng::Vec3{0, 0, 0}, 0.2f).SetEase(eng::Ease::InBack, OVERSHOOT))
        .SetUpdate(true)
        .SetLink(t->GetGameObject())
        .OnComplete([this, complete = std::move(complete)] {
            _isPlaying = false;
            if (eng::Transform* live = LiveTransform()) live->SetLocalScale(_originScale);
            if (complete) complete();
        });
}

void PopupAction::KillCurrentSequence() {
    if (_currentSequence.IsActive()) _currentSequence.Kill();
    _currentSequence = {};
}

void PopupAction::CompleteCurrentSequence() {
    if (_currentSequence.IsActive()) _currentSequence.Complete();
}
