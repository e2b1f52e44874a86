#pragma once
/// A pooled one-shot board effect: the particle system on its object plays as the effect comes out of its
/// pool, and once its particles are gone the effect goes back to the pool through the system's stop callback.
#include <string_view>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "frame/assets/Entity.h"

namespace eng {
class ParticleSystem;
}

class ParticleEffects : public Entity {
public:
    /// The effect of that template at the world position, playing; null without a template.
    static ParticleEffects* Spawn(std::string_view templateName, eng::Vec3 position);
    /// Once per object: takes the particle system and hands its stop callback to this effect.
    bool Initialize() override;
    /// Plays from the start unless it is playing already.
    void Play();
    bool IsPlaying() const;
    /// Ends the effect now: the particles go and the effect returns to its pool.
    void Stop();
    eng::ParticleSystem* System() const;

protected:
    bool WantsUpdate() const override { return false; }

private:
    /// Back to the pool (the stop callback).
    void Release();

    eng::WeakRef<eng::ParticleSystem> _particleSystem;
};
