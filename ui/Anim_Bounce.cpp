/*
 * Runs an endless sequence of rest, rise, fall and settling that drives the anchored y position
 * and the local scale together. OnEnable records the rest pose from which the targets are
 * computed; OnDisable kills the sequence and then restores that pose, so a hop cut short does not
 * become the next rest pose.
 */
#include "ui/Anim_Bounce.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void Anim_Bounce::Awake() {
    rectTransform = GetGameObject()->GetComponent<eng::RectTransform>();
}

void Anim_Bounce::OnEnable() {
    if (rectTransform) originPos = rectTransform->AnchoredPosition();
    originScale = GetTransform().LocalScale();
    PlayBounce();
}

void Anim_Bounce::OnDisable() {
    bounceSequence.Kill();
    if (rectTransform) rectTransform->SetAnchoredPosition(originPos);
    GetTransform().SetLocalScale(originScale);
}

void Anim_Bounce::PlayBounce() {
    bounceSequence.Kill();
    if (!rectTransform) return;
    eng::Transform& t = GetTransform();
    const float d = bounceDuration;
    // The shares add up to the whole duration: 0.4 s gives 0.18 up, 0.14 down and 0.08 to settle.
    const float up = 0.45f * d, down = 0.35f * d, settle = 0.2f * d;
    bounceSequence = eng::Tweens::Sequence();
    // Each Append opens a step and the Joins after it run beside it. From a rest scale of 1 the
    // default amounts give 0.85 by 1.15 at the top and 1.2 by 0.8 at the landing.
    bounceSequence.AppendInterval(bounceInterval)
        .Append(eng::Tweens::AnchorPosY(*rectTransform, originPos.y + bounceHeight, up)
                    .SetEase(eng::Ease::OutCubic))
        .Join(eng::Tweens::ScaleX(t, originScale.x * (1 - stretchAmount), up).SetEase(eng::Ease::OutCubic))
        .Join(eng::Tweens::ScaleY(t, originScale.y * (1 + stretchAmount), up).SetEase(eng::Ease::OutCubic))
        .Append(eng::Tweens::AnchorPosY(*rectTransform, originPos.y, down).SetEase(eng::Ease::InCubic))
        .Join(eng::Tweens::ScaleX(t, originScale.x * (1 + squashAmount), down).SetEase(eng::Ease::InCubic))
        .Join(eng::Tweens::ScaleY(t, originScale.y * (1 - squashAmount), down).SetEase(eng::Ease::InCubic))
        .Append(eng::Tweens::Scale(t, originScale, settle).SetEase(eng::Ease::OutBack))
        .SetLoops(-1, eng::LoopType::Restart)
        .SetUpdate(true)
        .SetLink(GetGameObject());
}
