/*
 * Reads typed values out of one component's JSON object and reports what does not fit. Lookups go
 * through Take, which notes the key, and Finish later warns about properties that nobody asked
 * for. The typed reads return false for an absent or wrong value, so callers can preset defaults,
 * and only the wrong value is warned about. References to objects cannot be resolved while the
 * tree is still being built, so they are queued on the context.
 */
#include "engine/assets/PropertyReader.h"
#include "engine/tween/EaseNames.h"

#include <algorithm>
#include <cstdlib>

#include "engine/assets/Assets.h"
#include "engine/render/Material.h"

namespace eng {
namespace {

// "#FF8000" gives red 1, green 128/255 or about 0.5, blue 0 and alpha 1; two more digits set the
// alpha.
bool ParseHexColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Checked up front because strtoul would quietly stop at a bad digit and return what it had.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    auto channel = [&](size_t at) {
        return float(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    return true;
}

// The out array must have room for maxCount numbers. Slots past the given ones keep the caller's
// values, and a failure midway may leave some overwritten, so callers pass a local array.
bool NumbersOf(const Json& v, size_t minCount, size_t maxCount, float* out) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

} // namespace

// Unknown properties are reported here at the latest, so reads must be done, and the context still
// alive, when the reader goes out of scope.
PropertyReader::~PropertyReader() {
    Finish();
}

const Json* PropertyReader::Take(std::string_view key) {
    const Json* v = JsonFind(_props, key);
    // The key is noted even if its value later proves to have the wrong type, so it is not also
    // reported as unknown. Repeated reads note it once.
    if (v && std::find(_read.begin(), _read.end(), key) == _read.end()) _read.emplace_back(key);
    return v;
}

void PropertyReader::Bad(std::string_view key, std::string_view what) {
    _ctx.Warn("property '" + std::string(key) + "': " + std::string(what));
}

// For values whose form the caller checks; the key still counts as read.
const Json* PropertyReader::Raw(std::string_view key) {
    return Take(key);
}

bool PropertyReader::Read(std::string_view key, bool& out) {
    const Json* v = Take(key);
    if (!v) return false;
    if (!v->is_boolean()) {
        Bad(key, "expected true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool PropertyReader::Read(std::string_view key, int& out) {
    const Json* v = Take(key);
    if (!v) return false;
    // The range is tested in 64 bits before narrowing, so 3000000000 is refused instead of
    // wrapping to a negative int.
    if (!v->is_number_integer() || v->get<int64_t>() < INT32_MIN || v->get<int64_t>() > INT32_MAX) {
        Bad(key, "expected a whole number");
        return false;
    }
    out = int(v->get<int64_t>());
    return true;
}

bool PropertyReader::Read(std::string_view key, float& out) {
    const Json* v = Take(key);
    if (!v) return false;
    if (!v->is_number()) {
        Bad(key, "expected a number");
        return false;
    }
    out = v->get<float>();
    return true;
}

bool PropertyReader::Read(std::string_view key, std::string& out) {
    const Json* v = Take(key);
    if (!v) return false;
    if (!v->is_string()) {
        Bad(key, "expected a text");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool PropertyReader::Read(std::string_view key, Vec2& out) {
    const Json* v = Take(key);
    if (!v) return false;
    float n[2];
    if (!NumbersOf(*v, 2, 2, n)) {
        Bad(key, "expected [x, y]");
        return false;
    }
    out = {n[0], n[1]};
    return true;
}

bool PropertyReader::Read(std::string_view key, Vec3& out) {
    const Json* v = Take(key);
    if (!v) return false;
    // z stays 0 when only two numbers are given: [3, 4] becomes (3, 4, 0).
    float n[3] = {0, 0, 0};
    if (!NumbersOf(*v, 2, 3, n)) {
        Bad(key, "expected [x, y] or [x, y, z]");
        return false;
    }
    out = {n[0], n[1], n[2]};
    return true;
}

// Logs nothing itself, so callers can try a value as a colour and word their own warning. With
// three numbers the alpha stays 1.
bool PropertyReader::ColorOf(const Json& v, Color& out) {
    float n[4] = {1, 1, 1, 1};
    if (v.is_string()) return ParseHexColor(v.get<std::string>(), out);
    if (!NumbersOf(v, 3, 4, n)) return false;
    out = {n[0], n[1], n[2], n[3]};
    return true;
}

bool PropertyReader::Read(std::string_view key, Color& out) {
    const Json* v = Take(key);
    if (!v) return false;
    if (ColorOf(*v, out)) return true;
    Bad(key, "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    return false;
}

bool PropertyReader::ReadSprite(std::string_view key, std::shared_ptr<const Sprite>& out) {
    const Json* v = Take(key);
    if (!v) return false;
    // Null or an empty name is an explicit request for no sprite, so it succeeds with a null
    // result, unlike an absent property.
    if (v->is_null() || (v->is_string() && v->get<std::string>().empty())) {
        out = nullptr;
        return true;
    }
    if (!v->is_string()) {
        Bad(key, "expected a sprite name");
        return false;
    }
    std::string name = v->get<std::string>();
    // This first lookup is there for its warning when the name is unknown; the second one fetches
    // the shared pointer that is handed out.
    if (!_ctx.GetSprite(name)) return false;
    out = Assets::FindSpriteShared(name);
    return out != nullptr;
}

void PropertyReader::ReadObject(std::string_view key, std::function<void(GameObject*)> assign) {
    const Json* v = Take(key);
    if (!v) return;
    if (v->is_null()) return;
    if (!v->is_string()) {
        Bad(key, "expected an object path");
        return;
    }
    // The callback runs after this reader is gone, so it holds its own copy of the path and a
    // pointer to the context instead of this. assign is called only when the object is found.
    _ctx.AfterBuild([path = v->get<std::string>(), ctx = &_ctx, assign = std::move(assign)] {
        if (GameObject* go = ctx->FindRelative(path)) assign(go);
    });
}

void PropertyReader::ReadMaterial(Material& material) {
    if (const Json* floats = Raw("materialFloats")) {
        if (!floats->is_object())
            _ctx.Warn("property 'materialFloats': expected {\"name\": value}");
        else
            for (const auto& [name, value] : floats->items()) {
                // Entries are judged one by one, so a bad one does not keep the others from being
                // set.
                if (!value.is_number())
                    _ctx.Warn("property 'materialFloats': '" + name + "' is not a number");
                else if (!Material::HasFloat(name))
                    _ctx.Warn("property 'materialFloats': the material has no float '" + name + "'");
                else
                    material.SetFloat(name, value.get<float>());
            }
    }
    // Has no initial value, so it is used only when ReadEnum reports success.
    RevealDirection direction;
    if (ReadEnum("revealDirection", direction,
                 {{"BottomToTop", RevealDirection::BottomToTop},
                  {"TopToBottom", RevealDirection::TopToBottom},
                  {"LeftToRight", RevealDirection::LeftToRight},
                  {"RightToLeft", RevealDirection::RightToLeft},
                  {"Uniform", RevealDirection::Uniform}}))
        material.SetDirection(direction);
}

void PropertyReader::Finish() {
    // An early call makes the one from the destructor do nothing, so warnings are not repeated.
    if (_finished) return;
    _finished = true;
    if (!_props.is_object()) return;
    for (const auto& [key, value] : _props.items()) {
        // These two belong to PrefabBuilder::AddComponent, which reads them from the entry itself.
        if (key == "type" || key == "enabled") continue;
        if (std::find(_read.begin(), _read.end(), key) == _read.end())
            _ctx.Warn("unknown property '" + key + "'");
    }
}

bool PropertyReader::ReadEase(std::string_view key, Ease& out) {
    std::string name;
    // Covers the absent and non-text cases, so the warning below is left for a text that names no
    // known ease.
    if (!Read(key, name)) return false;
    if (auto ease = EaseFromName(name)) {
        out = *ease;
        return true;
    }
    Bad(key, "'" + name + "' is not an ease");
    return false;
}

} // namespace eng
