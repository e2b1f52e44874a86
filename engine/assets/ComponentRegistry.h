#pragma once
/// Component types by name, so prefab data can create and configure them; every component type registers here.
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Json.h"

namespace eng {

class Component;
class GameObject;
class Sprite;

/// What a component reader can use while a prefab is instantiated.
class PrefabContext {
public:
    virtual ~PrefabContext() = default;
    /// The prefab's key and the path of the object being read (for log lines).
    virtual const std::string& PrefabName() const = 0;
    virtual std::string ObjectPath() const = 0;
    /// Object by path relative to the prefab root ("" = root); null and a logged warning when missing.
    virtual GameObject* FindRelative(std::string_view path) = 0;
    /// Runs after the whole tree exists (for object references that point forward).
    virtual void AfterBuild(std::function<void()> fn) = 0;
    /// Sprite by name from the loaded atlases; null and a logged warning when missing.
    virtual Sprite* GetSprite(std::string_view name) = 0;
    /// Logs an unknown property or bad value with prefab name and object path.
    virtual void Warn(std::string_view message) = 0;
};

/// Creates a component on go and applies the JSON properties; returns null (and warns) on failure.
using ComponentFactory = std::function<Component*(GameObject& go, const Json& props, PrefabContext& ctx)>;

class ComponentRegistry {
public:
    static void Register(const std::string& typeName, ComponentFactory factory);
    static bool IsRegistered(std::string_view typeName);
    /// Null when the type is unknown (the caller logs it with prefab and path).
    static const ComponentFactory* Find(std::string_view typeName);
};

} // namespace eng
