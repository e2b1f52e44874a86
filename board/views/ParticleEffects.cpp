#include "board/views/ParticleEffects.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/Main.h"

ParticleEffects* ParticleEffects::Spawn(std::string_view templateName, eng::Vec3 position) {
    ObjectManager* objects = Main::Object();
    ParticleEffects* effect =
        objects ? objects->InstantiateParticle<ParticleEffects>(templateName, position) : nullptr;
    if (effect) effect->Play();
    return effect;
}

void ParticleEffects::Play() {
    _tween.Kill();
    eng::Transform& t = GetTransform();
    t.SetLocalScale({1, 1, 1});
    eng::SpriteRenderer* sprite = GetGameObject()->GetComponentInChildren<eng::SpriteRenderer>();
    if (sprite) sprite->SetColor({1, 1, 1, 1});
    _playing = true;
    eng::WeakRef<ParticleEffects> self(this);
    eng::WeakRef<eng::SpriteRenderer> renderer(sprite);
    _tween = eng::Tweens::To([] { return 0.0f; },
                             [self, renderer](float p) {
                                 ParticleEffects* effect = self.Get();
                                 if (!effect) return;
                                 float s = 1 + (END_SCALE - 1) * p;
                                 effect->GetTransform().SetLocalScale({s, s, s});
                                 if (eng::SpriteRenderer* r = renderer.Get()) r->SetColor({1, 1, 1, 1 - p});
                             },
                             1.0f, DURATION)
                 .SetLink(GetGameObject())
                 .OnComplete([self] {
                     if (ParticleEffects* effect = self.Get()) effect->Stop();
                 });
}

void ParticleEffects::Stop() {
    if (!_playing) return;
    _playing = false;
    _tween.Kill();
    if (ObjectManager* objects = Main::Object()) objects->Destroy(this);
}

void ParticleEffects::OnDisable() {
    _playing = false;
    _tween.Kill();
}
