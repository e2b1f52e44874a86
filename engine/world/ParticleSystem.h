#pragma once
/// A particle emitter in the world: emits over time and in bursts, moves its particles in scaled time and
/// draws them as tinted sprites in the world pass. Its pool is fixed when the settings are set, so frames
/// allocate nothing, and it draws from a random source of its own, never the game's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/core/Component.h"
#include "engine/world/ParticleSettings.h"
#include "engine/world/SortingLayers.h"
#include "engine/world/WorldDrawItem.h"

namespace eng {

struct Sprite;

class ParticleSystem final : public Component, public WorldDrawable {
public:
    ParticleSystem();

    const ParticleSettings& Settings() const { return _settings; }
    /// Replaces the settings: live particles are dropped, the pool resized, and the run starts over as on
    /// enable.
    void SetSettings(ParticleSettings settings);

    /// The handle keeps the sprite's atlas alive; without a sprite particles draw as plain squares.
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    const std::string& SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(std::string layer) { _sortingLayer = std::move(layer); }

    /// Starts a new cycle from time 0 (live particles of an earlier run stay); resumes when paused; does
    /// nothing while emitting.
    void Play();
    /// Freezes emission and particles until Play or Stop.
    void Pause();
    /// Ends emission; the live particles finish their lives (clear drops them now). The stop callback runs
    /// once the last one is gone.
    void Stop(bool clear = false);
    /// Drops every live particle; emission goes on.
    void Clear();
    /// Emitting or with particles still alive, and not paused.
    bool IsPlaying() const { return _running && !_paused; }
    bool IsPaused() const { return _paused; }
    bool IsEmitting() const { return _emitting; }
    /// Nothing emitting and nothing alive.
    bool IsStopped() const { return !_running; }
    int ParticleCount() const { return _count; }
    /// Seconds into the current cycle.
    float Time() const { return _time; }

    /// Runs once each time a run ends, when emission has ended and the last particle is gone (pooled
    /// one-shots go back to their pool here). A run ended by disabling the object does not call it.
    void SetStopCallback(std::function<void()> callback) { _onStopped = std::move(callback); }
    /// Restarts the emitter's own random sequence (tests); each emitter is seeded apart otherwise.
    void SetRandomSeed(uint64_t seed) { _random.Seed(seed); }

    /// Advances emission and particles by seconds (the update does this with the scaled frame delta).
    void Simulate(float seconds);

    /// A draw item for every active, enabled emitter with live particles, unsorted.
    static void CollectDraws(const OrthoCamera& camera, std::vector<WorldDrawItem>& out);
    void DrawWorld(Renderer& renderer, const OrthoCamera& camera) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Particle {
        /// World position, or local to the emitter in local simulation.
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        float rotationSpeed = 0;
        Color color;
    };

    void Emit(int count);
    void EmitBurstsBetween(float from, float to);
    void Advance(float seconds);
    /// Ends the run when nothing emits or lives, then calls back.
    void FinishIfDone();

    ParticleSettings _settings;
    std::shared_ptr<const Sprite> _sprite;
    int _sortingOrder = 0;
    std::string _sortingLayer{SortingLayers::DEFAULT};

    std::vector<Particle> _particles;
    int _count = 0;
    float _time = 0;
    float _emitCarry = 0;
    bool _running = false;
    bool _emitting = false;
    bool _paused = false;
    RandomGenerator _random;
    std::function<void()> _onStopped;
};

} // namespace eng
