#pragma once
/// Reads a component's prefab properties by name and type for a component reader: bad values are logged with
/// prefab and object path, and so is every property nobody read once the reader finishes.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/base/Json.h"
#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"

namespace eng {

class Material;
struct Sprite;

class PropertyReader {
public:
    PropertyReader(const Json& props, PrefabContext& ctx) : _props(props), _ctx(ctx) {}
    /// Finishes if the reader did not.
    ~PropertyReader();
    PropertyReader(const PropertyReader&) = delete;
    PropertyReader& operator=(const PropertyReader&) = delete;

    PrefabContext& Context() { return _ctx; }
    bool Has(std::string_view key) const { return JsonFind(_props, key) != nullptr; }

    // Each returns true when the property is present and well-formed; out is left alone otherwise.
    bool Read(std::string_view key, bool& out);
    bool Read(std::string_view key, int& out);
    bool Read(std::string_view key, float& out);
    bool Read(std::string_view key, std::string& out);
    /// [x, y].
    bool Read(std::string_view key, Vec2& out);
    /// [x, y] or [x, y, z].
    bool Read(std::string_view key, Vec3& out);
    /// "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] in 0..1.
    bool Read(std::string_view key, Color& out);
    /// The same colour forms inside nested values (lists of keys); false when v is none of them.
    static bool ColorOf(const Json& v, Color& out);
    /// One of the names, e.g. ReadEnum(key, mode, {{"Simple", Mode::Simple}, {"Sliced", Mode::Sliced}}).
    template <class E>
    bool ReadEnum(std::string_view key, E& out, std::initializer_list<std::pair<std::string_view, E>> names) {
        std::string name;
        if (!Read(key, name)) return false;
        for (const auto& [n, value] : names)
            if (n == name) {
                out = value;
                return true;
            }
        Bad(key, "'" + name + "' is not one of its values");
        return false;
    }
    /// An ease by its usual name ("OutQuad").
    bool ReadEase(std::string_view key, Ease& out);
    /// The value as written (marked as read); null when absent.
    const Json* Raw(std::string_view key);

    /// A sprite by name from the loaded atlases; null or "" means no sprite. A missing sprite is logged.
    bool ReadSprite(std::string_view key, std::shared_ptr<const Sprite>& out);
    /// An object by path relative to the prefab root ("" is the root), assigned once the whole tree exists.
    void ReadObject(std::string_view key, std::function<void(GameObject*)> assign);
    /// A component of type C on the object at the path; typeName names C in the log line when it is missing.
    template <class C>
    void ReadComponent(std::string_view key, std::string_view typeName, std::function<void(C*)> assign) {
        ReadObject(key, [typeName = std::string(typeName), key = std::string(key), assign = std::move(assign),
                         ctx = &_ctx](GameObject* go) {
            if (!go) return;
            C* c = go->GetComponent<C>();
            if (!c)
                ctx->Warn("property '" + key + "': '" + go->GetName() + "' has no " + typeName);
            else
                assign(c);
        });
    }

    /// "materialFloats" ({"_FillAmount": v}) and "revealDirection" (BottomToTop | TopToBottom | LeftToRight |
    /// RightToLeft | Uniform) into a renderer's or image's material.
    void ReadMaterial(Material& material);

    /// Logs every property that was not read ("type" and "enabled" belong to the loader).
    void Finish();

private:
    const Json* Take(std::string_view key);
    void Bad(std::string_view key, std::string_view what);

    const Json& _props;
    PrefabContext& _ctx;
    std::vector<std::string> _read;
    bool _finished = false;
};

/// Registers component type T under name; read, when given, fills in its settings from the prefab data.
template <class T>
void RegisterComponentType(std::string_view name, void (*read)(T&, PropertyReader&) = nullptr) {
    ComponentRegistry::Register(std::string(name),
                                [read](GameObject& go, const Json& props, PrefabContext& ctx) {
                                    PropertyReader r(props, ctx);
                                    T* component = go.template AddComponent<T>();
                                    if (read) read(*component, r);
                                    return static_cast<Component*>(component);
                                });
}

} // namespace eng
