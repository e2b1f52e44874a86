/*
 * Plays one tween sequence on the view's transform, waits for it and then hands the view to the
 * object manager.
 */
#include "board/views/ItemSubmitFlight.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "frame/assets/Entity.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"

eng::Task<> ItemSubmitFlight::Fly(Entity& view, eng::Vec3 target) {
    eng::Transform& t = view.GetTransform();
    // With DURATION 0.6 the move runs from 0 to 0.6 s, the growth from 0 to 0.42 s and the shrink
    // from 0.48 to 0.72 s, so the shrink ends after the arrival.
    auto sequence =
        eng::Tweens::Sequence()
            .Append(eng::Tweens::Move(t, target, DURATION).SetEase(eng::Ease::InBack))
            .Join(eng::Tweens::Scale(t, SCALE_TARGET, DURATION * 0.7f).SetEase(eng::Ease::InQuad))
            .Insert(
                DURATION * 0.8f,
                eng::Tweens::Scale(t, eng::Vec3{0.7f, 0.7f, 0}, DURATION * 0.4f).SetEase(eng::Ease::OutQuad))
            .SetLink(view.GetGameObject());
    // Taken before the wait, because the view may be destroyed during it and the plain reference
    // must not be used afterwards.
    eng::WeakRef<Entity> self(&view);
    co_await Extensions::ToAwaitable(sequence);
    if (Entity* flown = self.Get())
        if (ObjectManager* objects = Main::Object()) objects->Destroy(flown);
}
