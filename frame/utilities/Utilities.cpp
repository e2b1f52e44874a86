/*
 * Searches object trees by name, clears child lists and reads bounded integers. The subtree search
 * tests the starting object itself and leaves its descendants to a recursive helper, while the
 * direct search looks one level down only. Lookups report a miss as null.
 */
#include "frame/utilities/Utilities.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>

#include "engine/base/Parse.h"

namespace {

eng::GameObject* FirstNamed(const eng::GameObject& object, std::string_view name) {
    // Depth first: a child's whole subtree is searched before its next sibling, so a deep match
    // under the first child wins over a direct second child.
    for (const auto& child : object.Children()) {
        if (child->GetName() == name) return child.get();
        if (eng::GameObject* found = FirstNamed(*child, name)) return found;
    }
    return nullptr;
}

} // namespace

eng::GameObject* Utilities::FindChild(eng::GameObject* object, std::string_view name) {
    if (!object) return nullptr;
    if (name.empty() || object->GetName() == name) return object;
    return FirstNamed(*object, name);
}

eng::GameObject* Utilities::FindChildDirect(eng::GameObject* object, std::string_view name) {
    if (!object) return nullptr;
    for (const auto& child : object->Children())
        if (name.empty() || child->GetName() == name) return child.get();
    return nullptr;
}

void Utilities::DestroyAllChildren(eng::Transform* transform, int exceptIdx) {
    if (!transform) return;
    // A negative index counts as 0 and removes everything, keeping the loop from asking for child
    // -1.
    int keep = std::max(exceptIdx, 0);
    for (int i = transform->ChildCount() - 1; i >= keep; --i)
        eng::GameObject::Destroy(transform->GetChild(i)->GetGameObject());
}

int Utilities::ParseInt(std::string_view name, std::string_view text, int min, int max,
                        std::vector<std::string>& errors) {
    std::optional<int32_t> number = eng::ParseInt32(text);
    if (!number) {
        errors.push_back(fmt::format("{}: not an integer ('{}')", name, text));
        return 0;
    }
    // Both bounds are allowed values. The error is only recorded, and the number goes back
    // unclamped, so the caller must look at `errors`.
    if (*number < min || *number > max)
        errors.push_back(fmt::format("{}: out of range [{}..{}] (got {})", name, min, max, *number));
    return *number;
}
