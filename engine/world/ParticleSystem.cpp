/*
 * Simulates and draws pooled particles. A run starts in Play; Update drives it through Simulate
 * into Advance, which moves the live particles before emitting new ones, and FinishIfDone ends it
 * once emission has stopped and no particle is left. Live particles fill the first _count slots of
 * _particles, and the loops rely on that packing. World-space particles take the emitter's
 * transform at birth in Emit, local ones at each draw in DrawWorld.
 */
#include "engine/world/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Redraw.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {
namespace {

constexpr int MAX_POOL = 4096;
// Keeps the cycle length above zero, which the fmod and the step arithmetic in Advance need.
constexpr float MIN_DURATION = 0.01f;
/// A frame longer than this many cycles of a looping emitter emits only the last of them.
constexpr int MAX_CYCLES_PER_STEP = 64;

// Enabled emitters in enable order; entries of freed emitters read as null and are dropped.
std::vector<WeakRef<ParticleSystem>>& EnabledList() {
    static std::vector<WeakRef<ParticleSystem>> list;
    return list;
}

Vec2 Direction(float degrees) {
    return {std::cos(degrees * DEG2RAD), std::sin(degrees * DEG2RAD)};
}

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float cs = std::cos(degrees * DEG2RAD), sn = std::sin(degrees * DEG2RAD);
    return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

// Needs keys in ascending time. With keys (0, 1) and (0.5, 3), t = 0.25 is halfway and gives 2.
// Two keys at the same time make a step: the first value holds up to and including that time, the
// second applies after it.
template <class T, class L>
T EvaluateKeys(const std::vector<std::pair<float, T>>& keys, float t, T none, L lerp) {
    if (keys.empty()) return none;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& [t1, v1] = keys[i];
        if (t > t1) continue;
        const auto& [t0, v0] = keys[i - 1];
        return t1 > t0 ? lerp(v0, v1, (t - t0) / (t1 - t0)) : v1;
    }
    return keys.back().second;
}

} // namespace

float ParticleRange::Sample(RandomGenerator& random) const {
    // Accepts the bounds in either order. A constant range draws no random number, so it leaves
    // the emitter's sequence where it was.
    return min == max ? min : random.Range(std::min(min, max), std::max(min, max));
}

Color ParticleColorRange::Sample(RandomGenerator& random) const {
    return min == max ? min : Color::Lerp(min, max, random.Value());
}

float ParticleCurve::Evaluate(float t) const {
    return EvaluateKeys(keys, t, 1.0f, [](float a, float b, float k) { return Lerp(a, b, k); });
}

Color ParticleGradient::Evaluate(float t) const {
    return EvaluateKeys(keys, t, Color::White(),
                        [](Color a, Color b, float k) { return Color::Lerp(a, b, k); });
}

ParticleSystem::ParticleSystem() {
    RandomGenerator& seeds = Random::Internal(RandomStream::Particles);
    _random.Seed(uint64_t(seeds.NextUInt32()) << 32 | seeds.NextUInt32());
    SetSettings({});
}

void ParticleSystem::SetSettings(ParticleSettings settings) {
    _settings = std::move(settings);
    _settings.duration = std::max(_settings.duration, MIN_DURATION);
    // A negative maximum becomes an empty pool, from which Emit can produce nothing.
    _settings.maxParticles = std::clamp(_settings.maxParticles, 0, MAX_POOL);
    _particles.assign(size_t(_settings.maxParticles), Particle{});
    // The run starts over as on enable.
    _count = 0;
    // Resetting the flags here instead of through FinishIfDone ends the run without the stop
    // callback. Play also needs them cleared, or it would merely resume or return.
    _running = _emitting = _paused = false;
    _time = 0;
    if (_settings.playOnWake && GetGameObject() && IsActiveAndEnabled()) Play();
}

void ParticleSystem::OnEnable() {
    EnabledList().emplace_back(this);
    if (_settings.playOnWake) Play();
}

void ParticleSystem::OnDisable() {
    auto& list = EnabledList();
    WeakRef<ParticleSystem> self(this);
    std::erase_if(list, [&](const auto& r) { return r == self || !r.IsAlive(); });
    _count = 0;
    _running = _emitting = _paused = false;
    _time = 0;
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Play() {
    // Resuming keeps the cycle time and carry; if emission had already ended, only the remaining
    // particles continue and no new cycle starts.
    if (_paused) {
        _paused = false;
        return;
    }
    if (_emitting) return;
    _running = _emitting = true;
    _time = 0;
    _emitCarry = 0;
}

void ParticleSystem::Pause() {
    if (_running) _paused = true;
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    _paused = false;
    if (clear && _count > 0) Redraw::Mark();
    if (clear) _count = 0;
    FinishIfDone();
}

void ParticleSystem::Clear() {
    if (_count > 0) Redraw::Mark();
    _count = 0;
    FinishIfDone();
}

void ParticleSystem::Simulate(float seconds) {
    if (!_running || _paused || seconds <= 0) return;
    // Noted before the step, so that the step in which the last particle dies still asks for a
    // redraw.
    bool had = _count > 0;
    Advance(seconds);
    // A looping emitter is idle decoration, drawn at the ambient rate; bursts are drawn every frame.
    if (had || _count > 0) {
        if (_settings.looping)
            Redraw::MarkAmbient();
        else
            Redraw::Mark();
    }
    FinishIfDone();
}

void ParticleSystem::Advance(float seconds) {
    // Particles already alive move first; those born in this step start at age 0.
    const float gravity = _settings.gravity;
    for (int i = 0; i < _count;) {
        Particle& p = _particles[size_t(i)];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that the moved one is
            // advanced in this step too. This keeps the live ones packed but changes their order.
            p = _particles[size_t(--_count)];
            continue;
        }
        // Exact for constant gravity, so long frames land where short ones would.
        p.position += p.velocity * seconds + Vec2(0, -0.5f * gravity * seconds * seconds);
        // Must follow the position update, which uses the old velocity: from rest with gravity 10,
        // two steps of 0.5 s fall 1.25 and 3.75, the same 5 as one step of 1 s.
        p.velocity.y -= gravity * seconds;
        p.rotation += p.rotationSpeed * seconds;
        ++i;
    }
    const float duration = _settings.duration;
    float remaining = seconds;
    // With a duration of 0.5 the limit is 32 s, so a step of 33.25 s leaves 0.25 s to emit; an
    // exact multiple leaves one full cycle.
    if (_settings.looping && remaining > duration * MAX_CYCLES_PER_STEP) {
        remaining = std::fmod(remaining, duration);
        if (remaining <= 0) remaining = duration;
    }
    while (_emitting && remaining > 0) {
        // Never steps past the cycle's end: at time 0.75 of 1 with 0.5 remaining, a looping
        // emitter runs 0.25, wraps to 0 and runs 0.25 more.
        float step = std::min(remaining, duration - _time);
        EmitBurstsBetween(_time, _time + step);
        // Fractions carry over between frames: 10 per second over 0.16 s gives 1.6, so one is
        // emitted and 0.6 waits for the next step.
        _emitCarry += _settings.rateOverTime * step;
        if (_emitCarry >= 1) {
            int n = int(_emitCarry);
            _emitCarry -= float(n);
            Emit(n);
        }
        _time += step;
        remaining -= step;
        if (_time < duration) continue;
        if (_settings.looping) {
            _time = 0;
        } else {
            _time = duration;
            _emitting = false;
        }
    }
}

void ParticleSystem::EmitBurstsBetween(float from, float to) {
    // The end is excluded so that a burst on the border of two steps fires in the second only; a
    // burst therefore needs a time below the duration.
    for (const ParticleBurst& burst : _settings.bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
}

void ParticleSystem::Emit(int count) {
    // Limits the request to the free slots: with 60 of 64 in use, a request for 10 emits 4.
    count = std::min(count, int(_particles.size()) - _count);
    if (count <= 0) return;
    const ParticleSettings& s = _settings;
    const ParticleShape& shape = s.shape;
    const bool world = s.simulationSpace == ParticleSettings::Space::World;
    Vec2 origin;
    Vec2 scale{1, 1};
    float turn = 0;
    // In local space the origin, scale and turn stay neutral, because DrawWorld applies the
    // transform; applying it here as well would count it twice.
    if (world && GetGameObject()) {
        const Transform& t = GetTransform();
        origin = t.Position().XY();
        Vec3 lossy = t.LossyScale();
        scale = {lossy.x, lossy.y};
        turn = t.EulerAngles().z;
    }
    for (int n = 0; n < count; ++n) {
        float angle = shape.angle + (shape.arc > 0 ? _random.Range(-shape.arc / 2, shape.arc / 2) : 0.0f);
        Vec2 dir = Direction(angle);
        Vec2 at;
        switch (shape.type) {
        case ParticleShape::Type::Point:
            break;
        case ParticleShape::Type::Circle:
            // The square root spreads particles evenly over the area: a draw of 0.25 gives half
            // the radius, which encloses a quarter of the circle.
            at = dir * (shape.edge ? shape.radius : shape.radius * std::sqrt(_random.Value()));
            break;
        case ParticleShape::Type::Cone:
            // The base is a straight line through the emitter, at right angles to the shape's
            // angle.
            at = Direction(shape.angle + 90) * _random.Range(-shape.radius, shape.radius);
            break;
        case ParticleShape::Type::Box:
            at = {_random.Range(-shape.size.x / 2, shape.size.x / 2),
                  _random.Range(-shape.size.y / 2, shape.size.y / 2)};
            break;
        }
        Particle& p = _particles[size_t(_count++)];
        p.position = origin + Rotate(at.Scale(scale), turn);
        p.velocity = Rotate(dir, turn) * s.startSpeed.Sample(_random);
        p.age = 0;
        // The floor keeps the division of age by lifetime in DrawWorld away from zero.
        p.lifetime = std::max(s.startLifetime.Sample(_random), 1e-4f);
        p.size = s.startSize.Sample(_random);
        p.rotation = s.startRotation.Sample(_random);
        p.rotationSpeed = s.rotationSpeed.Sample(_random);
        p.color = s.startColor.Sample(_random);
    }
}

void ParticleSystem::FinishIfDone() {
    if (!_running || _emitting || _count > 0) return;
    _running = false;
    _paused = false;
    // The callback may hand the object back to its pool, which disables it: nothing of this runs after.
    if (_onStopped) {
        // Calls a copy, so the callback may replace _onStopped while it runs. The flags are
        // already cleared, so it may also call Play.
        std::function<void()> callback = _onStopped;
        callback();
    }
}

void ParticleSystem::CollectDraws(const OrthoCamera& camera, std::vector<WorldDrawItem>& out) {
    for (const auto& ref : EnabledList()) {
        const ParticleSystem* ps = ref.Get();
        if (!ps || ps->_count == 0 || !ps->IsActiveAndEnabled()) continue;
        out.push_back({WorldSortKey::For(*ps->GetGameObject(), SortingLayers::IndexOf(ps->_sortingLayer),
                                         ps->_sortingOrder, camera),
                       ps});
    }
}

void ParticleSystem::DrawWorld(Renderer& renderer, const OrthoCamera& camera) const {
    if (_count == 0) return;
    const Transform& t = GetTransform();
    const Vec3 origin = t.Position();
    const bool local = _settings.simulationSpace == ParticleSettings::Space::Local;
    Vec2 scale{1, 1};
    float turn = 0;
    if (local) {
        Vec3 lossy = t.LossyScale();
        scale = {lossy.x, lossy.y};
        turn = t.EulerAngles().z;
    }
    const float ppu = camera.PixelsPerUnit();
    const float sizeScale = local ? std::fabs(scale.x) : 1.0f;
    float aspect = 1;
    // Width follows the particle's size and height the sprite's proportions: a 32 by 16 rect gives
    // 0.5.
    if (_sprite && _sprite->rect.w > 0) aspect = _sprite->rect.h / _sprite->rect.w;
    QuadDraw quad;
    if (_sprite) quad = _sprite->Quad({});
    for (int i = 0; i < _count; ++i) {
        const Particle& p = _particles[size_t(i)];
        float life = p.age / p.lifetime;
        Vec2 at = local ? origin.XY() + Rotate(p.position.Scale(scale), turn) : p.position;
        float w = p.size * _settings.sizeOverLifetime.Evaluate(life) * sizeScale * ppu;
        if (w <= 0) continue;
        float h = w * aspect;
        Vec3 screen = camera.WorldToScreen({at, origin.z});
        quad.dest = {screen.x - w / 2, screen.y - h / 2, w, h};
        quad.color = p.color * _settings.colorOverLifetime.Evaluate(life);
        quad.rotation = p.rotation + turn;
        if (quad.color.a > 0) renderer.DrawQuad(quad);
    }
}

} // namespace eng
