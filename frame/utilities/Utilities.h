#pragma once
/// Finding components among an object's children by child name, getting or adding components, removing
/// children, and reading bounded integers from text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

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

private:
    template <class T> static T* FirstInSubtree(const eng::GameObject& object, std::string_view name) {
        if (name.empty() || object.GetName() == name)
            if (T* t = object.GetComponent<T>()) return t;
        for (const auto& child : object.Children())
            if (T* t = FirstInSubtree<T>(*child, name)) return t;
        return nullptr;
    }
};
