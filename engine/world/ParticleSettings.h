#pragma once
/// What a particle emitter emits and how its particles move and look: timing, emission, start ranges, colour
/// and size over a particle's life, gravity and the emission shape. Prefab data fills it in.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

class RandomGenerator;

/// A value drawn uniformly from [min, max] (a constant when both are equal).
struct ParticleRange {
    float min = 0;
    float max = 0;
    float Sample(RandomGenerator& random) const;
};

/// A colour drawn between two colours (a constant when both are equal).
struct ParticleColorRange {
    Color min = Color::White();
    Color max = Color::White();
    Color Sample(RandomGenerator& random) const;
};

/// Keys over a particle's life (0 = born, 1 = gone), linearly interpolated and held flat beyond the first and
/// last key; without keys the value is 1.
struct ParticleCurve {
    std::vector<std::pair<float, float>> keys;
    float Evaluate(float t) const;
};

/// Colour keys over a particle's life, as ParticleCurve; without keys the colour is white.
struct ParticleGradient {
    std::vector<std::pair<float, Color>> keys;
    Color Evaluate(float t) const;
};

/// count particles at once, time seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};

/// Where particles start and which way they fly. Angles are degrees, 0 along +x, counter-clockwise; arc is
/// the spread of directions around angle.
struct ParticleShape {
    enum class Type : uint8_t {
        /// From the emitter's position, in directions spread over arc.
        Point,
        /// From inside a circle of radius (its rim only with edge), flying outwards; arc limits the sector.
        Circle,
        /// From the emitter's position (or a base arc of radius), in a cone of directions arc wide.
        Cone,
        /// From anywhere in a box of size, all in directions spread over arc around angle.
        Box
    };
    Type type = Type::Point;
    float radius = 0;
    Vec2 size{1, 1};
    float angle = 90;
    float arc = 360;
    bool edge = false;
};

struct ParticleSettings {
    enum class Space : uint8_t {
        /// Particles stay where they were born when the emitter moves.
        World,
        /// Particles move, turn and scale with the emitter.
        Local
    };

    /// Seconds of one emission cycle.
    float duration = 1;
    bool looping = false;
    /// Starts playing whenever the emitter is enabled (pooled effects replay as they come out of the pool).
    bool playOnWake = true;
    /// Particles per second while emitting.
    float rateOverTime = 0;
    std::vector<ParticleBurst> bursts;
    /// Seconds.
    ParticleRange startLifetime{1, 1};
    /// World units per second.
    ParticleRange startSpeed{1, 1};
    /// World units across.
    ParticleRange startSize{0.25f, 0.25f};
    /// Degrees, and degrees per second.
    ParticleRange startRotation{0, 0};
    ParticleRange rotationSpeed{0, 0};
    ParticleColorRange startColor;
    /// Multiplies the start colour and size over each particle's life.
    ParticleGradient colorOverLifetime;
    ParticleCurve sizeOverLifetime;
    /// World units per second squared, downwards (negative values lift).
    float gravity = 0;
    ParticleShape shape;
    Space simulationSpace = Space::World;
    /// Live particles at most; the pool is this big, and emission beyond it is dropped.
    int maxParticles = 64;
};

} // namespace eng
