#pragma once
/// A pooled one-shot board effect: its picture swells and fades, then the effect goes back to its pool.
#include <string_view>

#include "engine/base/Math.h"
#include "engine/tween/TweenHandle.h"
#include "frame/assets/Entity.h"

class ParticleEffects : public Entity {
public:
    static constexpr float DURATION = 0.4f;
    static constexpr float END_SCALE = 1.6f;

    /// The effect of that template at the world position, playing; null without a template.
    static ParticleEffects* Spawn(std::string_view templateName, eng::Vec3 position);
    /// Plays from the start; the effect releases itself when done.
    void Play();
    bool IsPlaying() const { return _playing; }
    void Stop();

protected:
    bool WantsUpdate() const override { return false; }
    void OnDisable() override;

private:
    eng::TweenHandle _tween;
    bool _playing = false;
};
