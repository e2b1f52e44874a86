#include "ui/ModalAction.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"

namespace {
float ScreenHeight() {
    return eng::UiSystem::ScreenSize().y;
}
} // namespace

eng::Transform* ModalAction::LiveTransform() const {
    eng::GameObject* go = _object.Get();
    return go ? &go->GetTransform() : nullptr;
}

void ModalAction::TweenSet(eng::Transform& transform) {
    eng::GameObject* go = transform.GetGameObject();
    _object = go;
    _originPosition = transform.LocalPosition();
    transform.SetLocalPosition({0, -ScreenHeight(), 0});
    transform.SetLocalEulerAngles({0, 0, START_ANGLE});
    auto* group = go->GetOrAddComponent<eng::CanvasGroup>();
    group->SetAlpha(0);
    _canvasGroup = group;
}

void ModalAction::PlayTween(std::function<void()> complete) {
    if (_isPlaying) return;
    eng::Transform* t = LiveTransform();
    eng::CanvasGroup* group = _canvasGroup.Get();
    if (!t || !group) {
        if (complete) complete();
        return;
    }
    _isPlaying = true;
    KillCurrentSequence();
    const float y = _originPosition.y;
    _currentSequence = eng::Tweens::Sequence();
    _currentSequence.Append(eng::Tweens::LocalMove(*t, _originPosition, 0.3f).SetEase(eng::Ease::Linear))
        .Append(eng::Tweens::LocalMoveY(*t, y + 10, 0.08f).SetEase(eng::Ease::OutQuad))
        .Append(eng::Tweens::LocalMoveY(*t, y - 5, 0.08f).SetEase(eng::Ease::OutQuad))
        .Append(eng::Tweens::LocalMoveY(*t, y + 2.5f, 0.08f).SetEase(eng::Ease::OutQuad))
        .Append(eng::Tweens::LocalMoveY(*t, y, 0.08f).SetEase(eng::Ease::OutQuad))
        .Insert(0, eng::Tweens::LocalRotate(*t, {0, 0, 1}, 0.1f).SetEase(eng::Ease::OutSine))
        .Insert(0.1f, eng::Tweens::LocalRotate(*t, {0, 0, -0.5f}, 0.1f).SetEase(eng::Ease::OutSine))
        .Insert(0.2f, eng::Tweens::LocalRotate(*t, {0, 0, 0}, 0.1f).SetEase(eng::Ease::OutSine))
        .Insert(0, eng::Tweens::Fade(*group, 1, 0.3f).SetEase(eng::Ease::OutQuad))
        .SetUpdate(true)
        .SetLink(t->GetGameObject())
        .OnComplete([this, complete = std::move(complete)] {
            _isPlaying = false;
            if (complete) complete();
        });
}

void ModalAction::CloseTween(std::function<void()> complete) {
    if (_isPlaying) return;
    eng::Transform* t = LiveTransform();
    eng::CanvasGroup* group = _canvasGroup.Get();
    if (!t || !group) {
        if (complete) complete();
        return;
    }
    _isPlaying = true;
    KillCurrentSequence();
    _currentSequence = eng::Tweens::Sequence();
    _currentSequence
        .Append(eng::Tweens::LocalMoveY(*t, _originPosition.y + 50, 0.15f).SetEase(eng::Ease::OutQuad))
        .Append(eng::Tweens::LocalMoveY(*t, -ScreenHeight(), 0.15f).SetEase(eng::Ease::InQuad))
        .Insert(0.2f, eng::Tweens::Fade(*group, 0, 0.15f).SetEase(eng::Ease::InQuad))
        .SetUpdate(true)
        .SetLink(t->GetGameObject())
        .OnComplete([this, complete = std::move(complete)] {
            _isPlaying = false;
            if (eng::Transform* live = LiveTransform()) live->SetLocalPosition(_originPosition);
            if (complete) complete();
        });
}

void ModalAction::KillCurrentSequence() {
    if (_currentSequence.IsActive()) _currentSequence.Kill();
    _currentSequence = {};
}

void ModalAction::CompleteCurrentSequence() {
    if (_currentSequence.IsActive()) _currentSequence.Complete();
}
