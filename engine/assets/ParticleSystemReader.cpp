/*
 * Fills the settings of a particle emitter from a JSON component entry and attaches the emitter to
 * a game object. One PropertyReader runs over the entry: plain values go through its typed reads,
 * while ranges, colours, key lists, bursts and the shape fetch raw JSON and check its form here. A
 * property that is absent or malformed leaves the default in the settings, and a malformed one
 * also logs a warning. The settings are gathered in a local first and handed to the component in
 * one call, followed by sprite and sorting. Prefabs can name this component type only after the
 * registration at the end has run.
 */
#include "engine/assets/ParticleSystemReader.h"

#include <string>

#include "engine/assets/PropertyReader.h"
#include "engine/core/GameObject.h"
#include "engine/world/ParticleSystem.h"

namespace eng {
namespace {

/// A number (a constant) or [min, max].
void ReadRange(PropertyReader& r, std::string_view key, ParticleRange& out) {
    // Raw also marks the key as read, so the reader does not report it as unknown later.
    const Json* v = r.Raw(key);
    if (!v) return;
    if (v->is_number()) {
        // A single number closes the range: 3 gives min 3 and max 3, while [2, 5] gives min 2 and
        // max 5.
        out.min = out.max = v->get<float>();
    } else if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
        out.min = (*v)[0].get<float>();
        out.max = (*v)[1].get<float>();
    } else {
        r.Context().Warn("property '" + std::string(key) + "': expected a number or [min, max]");
    }
}

/// A colour, or [colour, colour] to draw between.
void ReadColorRange(PropertyReader& r, std::string_view key, ParticleColorRange& out) {
    const Json* v = r.Raw(key);
    if (!v) return;
    Color a, b;
    // A colour may itself be an array, so the first element decides: [1, 0.5, 0] starts with a
    // number and is one colour, ["#FF0000", "#00FF00"] is a pair.
    bool pair = v->is_array() && v->size() == 2 && !(*v)[0].is_number();
    // Parsing goes into locals, so a pair whose second colour is bad leaves out untouched.
    if (pair ? PropertyReader::ColorOf((*v)[0], a) && PropertyReader::ColorOf((*v)[1], b)
             : PropertyReader::ColorOf(*v, a)) {
        out.min = a;
        out.max = pair ? b : a;
        return;
    }
    r.Context().Warn("property '" + std::string(key) + "': expected a colour or [colour, colour]");
}

/// [[t, value], ...] with t rising in 0..1; read as the value type asks.
template <class T, class F>
void ReadKeys(PropertyReader& r, std::string_view key, std::vector<std::pair<float, T>>& out, F value) {
    const Json* v = r.Raw(key);
    if (!v) return;
    // Keys collect in a local list, and one bad entry rejects the whole list. An empty array is
    // valid and replaces the old keys with none.
    std::vector<std::pair<float, T>> keys;
    bool ok = v->is_array();
    for (size_t i = 0; ok && i < v->size(); ++i) {
        const Json& k = (*v)[i];
        T parsed{};
        // The array and size tests must come before k[0] and k[1] are used. Equal times pass, so
        // [[0, 1], [0.5, 1], [0.5, 2]] is accepted, but a falling time is not.
        ok = k.is_array() && k.size() == 2 && k[0].is_number() && value(k[1], parsed) &&
             (keys.empty() || k[0].get<float>() >= keys.back().first);
        if (ok) keys.emplace_back(k[0].get<float>(), parsed);
    }
    if (ok)
        out = std::move(keys);
    else
        r.Context().Warn("property '" + std::string(key) + "': expected [[t, value], ...] with t rising");
}

/// [[time, count], ...].
void ReadBursts(PropertyReader& r, std::vector<ParticleBurst>& out) {
    const Json* v = r.Raw("bursts");
    if (!v) return;
    std::vector<ParticleBurst> bursts;
    bool ok = v->is_array();
    for (size_t i = 0; ok && i < v->size(); ++i) {
        const Json& b = (*v)[i];
        // The count is bounded as a 64-bit value before it is narrowed to int. Burst times need
        // not rise.
        ok = b.is_array() && b.size() == 2 && b[0].is_number() && b[1].is_number_integer() &&
             b[1].get<int64_t>() >= 0 && b[1].get<int64_t>() <= 100000;
        if (ok) bursts.push_back({b[0].get<float>(), int(b[1].get<int64_t>())});
    }
    if (ok)
        out = std::move(bursts);
    else
        r.Context().Warn("property 'bursts': expected [[time, count], ...]");
}

void ReadShape(PropertyReader& r, ParticleShape& out) {
    const Json* v = r.Raw("shape");
    if (!v) return;
    if (!v->is_object()) {
        r.Context().Warn("property 'shape': expected {type, radius, size, angle, arc, edge}");
        return;
    }
    // The nested object gets its own reader on the same context, so a misspelt field inside the
    // shape is reported when inner goes out of scope.
    PropertyReader inner(*v, r.Context());
    inner.ReadEnum("type", out.type,
                   {{"Point", ParticleShape::Type::Point},
                    {"Circle", ParticleShape::Type::Circle},
                    {"Cone", ParticleShape::Type::Cone},
                    {"Box", ParticleShape::Type::Box}});
    inner.Read("radius", out.radius);
    inner.Read("size", out.size);
    inner.Read("angle", out.angle);
    inner.Read("arc", out.arc);
    inner.Read("edge", out.edge);
}

Component* ReadParticleSystem(GameObject& go, const Json& props, PrefabContext& ctx) {
    PropertyReader r(props, ctx);
    ParticleSettings s;
    r.Read("duration", s.duration);
    r.Read("looping", s.looping);
    r.Read("playOnWake", s.playOnWake);
    r.Read("rateOverTime", s.rateOverTime);
    ReadBursts(r, s.bursts);
    ReadRange(r, "startLifetime", s.startLifetime);
    ReadRange(r, "startSpeed", s.startSpeed);
    ReadRange(r, "startSize", s.startSize);
    ReadRange(r, "startRotation", s.startRotation);
    ReadRange(r, "rotationSpeed", s.rotationSpeed);
    ReadColorRange(r, "startColor", s.startColor);
    ReadKeys(r, "colorOverLifetime", s.colorOverLifetime.keys,
             [](const Json& j, Color& c) { return PropertyReader::ColorOf(j, c); });
    ReadKeys(r, "sizeOverLifetime", s.sizeOverLifetime.keys, [](const Json& j, float& f) {
        if (!j.is_number()) return false;
        f = j.get<float>();
        return true;
    });
    r.Read("gravity", s.gravity);
    ReadShape(r, s.shape);
    r.ReadEnum("simulationSpace", s.simulationSpace,
               {{"World", ParticleSettings::Space::World}, {"Local", ParticleSettings::Space::Local}});
    r.Read("maxParticles", s.maxParticles);
    // The component is created even when some properties were bad; those simply keep their
    // defaults.
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->SetSettings(std::move(s));
    std::shared_ptr<const Sprite> sprite;
    // A null or empty sprite name counts as a successful read and sets no sprite, whereas an
    // absent property skips the setter.
    if (r.ReadSprite("sprite", sprite)) ps->SetSprite(std::move(sprite));
    int order = 0;
    // Sorting is touched only when the property was read, so the component's own default otherwise
    // stands.
    if (r.Read("sortingOrder", order)) ps->SetSortingOrder(order);
    std::string layer;
    if (r.Read("sortingLayer", layer)) ps->SetSortingLayer(layer);
    return ps;
}

} // namespace

void RegisterParticleSystemReader() {
    ComponentRegistry::Register("ParticleSystem", ReadParticleSystem);
}

} // namespace eng
