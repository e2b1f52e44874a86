/*
 * Runs an effect from spawn to return: Spawn takes it from the object manager and plays it, and
 * the particle system's stop callback leads to Release. Effects without a particle system take the
 * short way and are released at once.
 */
#include "board/views/ParticleEffects.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/world/ParticleSystem.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/Main.h"

ParticleEffects* ParticleEffects::Spawn(std::string_view templateName, eng::Vec3 position) {
    ObjectManager* objects = Main::Object();
    ParticleEffects* effect =
        objects ? objects->InstantiateParticle<ParticleEffects>(templateName, position) : nullptr;
    if (effect) effect->Play();
    return effect;
}

bool ParticleEffects::Initialize() {
    if (!Entity::Initialize()) return false;
    eng::ParticleSystem* system = GetComponent<eng::ParticleSystem>();
    _particleSystem = system;
    if (!system) {
        // The error is logged but Initialize still succeeds; Play then finds no system and
        // releases the object.
        eng::Log::ErrorF("[ParticleEffects] '{}' has no particle system", GetGameObject()->GetName());
        return true;
    }
    eng::WeakRef<ParticleEffects> self(this);
    // The callback holds a weak reference, so it does nothing if the effect is gone when the
    // system stops.
    system->SetStopCallback([self] {
        if (ParticleEffects* effect = self.Get()) effect->Release();
    });
    return true;
}

eng::ParticleSystem* ParticleEffects::System() const {
    return _particleSystem.Get();
}

void ParticleEffects::Play() {
    Initialize();
    eng::ParticleSystem* system = System();
    // Without particles there is nothing to wait for.
    if (!system) {
        Release();
        return;
    }
    system->Play();
}

bool ParticleEffects::IsPlaying() const {
    eng::ParticleSystem* system = System();
    return system && system->IsPlaying();
}

void ParticleEffects::Stop() {
    // A system still running is only told to stop, and its callback does the release. One that has
    // already stopped, or is missing, is released directly.
    if (eng::ParticleSystem* system = System(); system && !system->IsStopped())
        system->Stop(true);
    else
        Release();
}

void ParticleEffects::Release() {
    if (ObjectManager* objects = Main::Object()) objects->Destroy(this);
}
