#pragma once
/// Finding components among an object's children by child name, getting or adding components, removing
/// children, and reading bounded integers from text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/base/Parse.h"
#include "engine/base/Utf8.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frame/utilities/Enums.h"

class Utilities {
public:
    /// The first component T in the object's subtree (the object itself first, then each child's subtree in
    /// child order, inactive objects included) whose object is named exactly `name`; with an empty name the
    /// first component T at all. Null for a null object or when there is none.
    template <class T> static T* FindChild(const eng::GameObject* object, std::string_view name) {
        return object ? FirstInSubtree<T>(*object, name) : nullptr;
    }
    template <class T> static T* FindChild(const eng::Component* owner, std::string_view name) {
        return FindChild<T>(owner ? owner->GetGameObject() : nullptr, name);
    }
    /// The first object of the subtree, itself included, named `name` (the object itself for an empty name).
    static eng::GameObject* FindChild(eng::GameObject* object, std::string_view name);

    /// Among the direct children in index order, the first one named `name` (any child for an empty name)
    /// that carries a T gives its first T; a child of that name without T is passed over.
    template <class T> static T* FindChildDirect(const eng::GameObject* object, std::string_view name) {
        if (!object) return nullptr;
        for (const auto& child : object->Children())
            if (name.empty() || child->GetName() == name)
                if (T* t = child->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T> static T* FindChildDirect(const eng::Component* owner, std::string_view name) {
        return FindChildDirect<T>(owner ? owner->GetGameObject() : nullptr, name);
    }
    /// The first direct child named `name` (the first child for an empty name).
    static eng::GameObject* FindChildDirect(eng::GameObject* object, std::string_view name);

    /// The object's first T, or a new T added to it; null for a null object.
    template <class T> static T* GetOrAddComponent(eng::GameObject* object) {
        return object ? object->GetOrAddComponent<T>() : nullptr;
    }

    /// Destroys the children's objects from the last index down to `exceptIdx` (0 removes all, 1 keeps the
    /// first child). Destruction lands at the end of the frame, so they still count until then.
    static void DestroyAllChildren(eng::Transform* transform, int exceptIdx);

    /// `text` as a 32-bit integer (blanks around it and a sign allowed). Outside min..max the number is still
    /// returned and "<name>: out of range [min..max] (got n)" is added to `errors`; text that is no integer
    /// gives 0 and adds "<name>: not an integer ('<text>')".
    static int ParseInt(std::string_view name, std::string_view text, int min, int max,
                        std::vector<std::string>& errors);

    /// `text` as a member name (any letter case) or a number of the enumeration T. A number that is no
    /// declared member is still returned and "<name>: undefined enum value '<n>'" added to `errors`; text
    /// that reads as neither gives the zero value and adds "<name>: invalid enum text '<text>'".
    template <class T>
    static T ParseEnum(std::string_view name, std::string_view text, std::vector<std::string>& errors) {
        std::optional<T> value = ReadEnum<T>(text);
        if (!value) {
            errors.push_back(fmt::format("{}: invalid enum text '{}'", name, text));
            return T{};
        }
        if (!Enums::IsDefined(*value))
            errors.push_back(fmt::format("{}: undefined enum value '{}'", name, Enums::ToString(*value)));
        return *value;
    }

    /// Blank-trimmed text as a member name of T in any letter case, or as a decimal number of T's
    /// underlying type (declared or not); none otherwise.
    template <class T> static std::optional<T> ReadEnum(std::string_view text) {
        static_assert(std::is_enum_v<T>);
        if (auto member = Enums::FromName<T>(eng::Trim(text), true)) return member;
        std::optional<int64_t> number = eng::ParseInt64(text);
        using U = std::underlying_type_t<T>;
        if (!number || int64_t(U(*number)) != *number) return std::nullopt;
        return static_cast<T>(U(*number));
    }

private:
    template <class T> static T* FirstInSubtree(const eng::GameObject& object, std::string_view name) {
        if (name.empty() || object.GetName() == name)
            if (T* t = object.GetComponent<T>()) return t;
        for (const auto& child : object.Children())
            if (T* t = FirstInSubtree<T>(*child, name)) return t;
        return nullptr;
    }
};
