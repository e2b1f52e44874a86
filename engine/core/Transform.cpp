/*
 * Stores placement as local values only and works out world values by walking the parent chain on
 * each call, so a moved ancestor leaves nothing stale here. World setters convert to local values
 * and go through the local setters, which report only real changes. The tree itself lives in the
 * owning child lists of game objects and the root lists of scenes. Re-ordering and re-parenting
 * move the owning pointer within or between those lists first, then record the hierarchy change
 * and call the component hooks.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"

namespace eng {

// Moves this transform's own version only; the versions of its descendants stay as they are,
// although their world placement follows.
void Transform::Touch() {
    ++_version;
    Redraw::Mark();
}

// Setting what is already there changes nothing, so it neither moves the version nor asks for a frame.
void Transform::SetLocalPosition(Vec3 p) {
    if (p == _localPosition) return;
    _localPosition = p;
    Touch();
}
void Transform::SetLocalRotation(Quat q) {
    if (q == _localRotation) return;
    _localRotation = q;
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    if (s == _localScale) return;
    _localScale = s;
    Touch();
}

Transform* Transform::Parent() const {
    return _owner->_parent ? &_owner->_parent->_transform : nullptr;
}

// Multiplies axis by axis and leaves rotations out, so it is exact only while rotations do not mix
// unequally scaled axes.
Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (const GameObject* p = _owner->_parent; p; p = p->_parent)
        s = s.Scale(p->_transform._localScale);
    return s;
}

// Ancestors multiply on the left, so the innermost rotation applies first, matching the order in
// TransformPoint.
Quat Transform::Rotation() const {
    Quat q = _localRotation;
    for (const GameObject* p = _owner->_parent; p; p = p->_parent)
        q = p->_transform._localRotation * q;
    return q;
}

// Scales, rotates, then offsets at each level up to the root. Without rotation, x = 1 at scale 2
// and position 3 becomes 5; a parent of scale 10 at the origin makes that 50.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const GameObject* g = _owner; g; g = g->_parent) {
        const Transform& t = g->_transform;
        p = t._localPosition + t._localRotation.Rotate(p.Scale(t._localScale));
    }
    return p;
}

// Undoes TransformPoint from the root down: the recursion handles the ancestors first, then this
// level subtracts, un-rotates and divides. In the example above 50 becomes 5, then (5 - 3) / 2 =
// 1. An axis scaled to zero gives 0 instead of dividing by zero.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = Parent() ? Parent()->InverseTransformPoint(world) : world;
    p = _localRotation.Inverse().Rotate(p - _localPosition);
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(p.x, _localScale.x), safeDiv(p.y, _localScale.y), safeDiv(p.z, _localScale.z)};
}

Vec3 Transform::Position() const {
    // The local position is a point in the parent's space, so this transform's own rotation and
    // scale must stay out of it.
    return Parent() ? Parent()->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(Parent() ? Parent()->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(Parent() ? Parent()->Rotation().Inverse() * q : q);
}

int Transform::ChildCount() const {
    return int(_owner->_children.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return &_owner->_children[size_t(index)]->_transform;
}

int Transform::GetSiblingIndex() const {
    // With neither parent nor scene, the object's own child list only gives the reference
    // something to bind to; it does not hold the object, so the result is 0.
    const auto& list = _owner->_parent ? _owner->_parent->_children
                                       : (_owner->_scene ? _owner->_scene->_roots : _owner->_children);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == _owner) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list =
        _owner->_parent ? &_owner->_parent->_children : (_owner->_scene ? &_owner->_scene->_roots : nullptr);
    if (!list) return;
    int from = GetSiblingIndex();
    // The index is the final place, counted after removal: moving A to 2 in A B C D gives B C A D.
    index = std::clamp(index, 0, int(list->size()) - 1);
    if (from == index) return;
    // Ownership is held here while the emptied entry is erased, which keeps the object alive
    // between the two lists' states.
    auto item = std::move((*list)[size_t(from)]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + index, std::move(item));
    Touch();
    TouchHierarchy(_owner);
    if (_owner->_parent)
        for (auto& c : _owner->_parent->_components)
            GuardedHook("OnTransformChildrenChanged", *c, [&] { c->OnTransformChildrenChanged(); });
}

void Transform::SetAsLastSibling() {
    // Any number past the end would do, since SetSiblingIndex clamps it to the last place.
    SetSiblingIndex(1 << 30);
}

// An empty path gives this transform. The first child with a matching name is taken without
// backtracking: if two children are called "a" and only the second has a "b", "a/b" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& ch : cur->_owner->_children)
            if (ch->GetName() == part) {
                next = &ch->_transform;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as its own child, which is how SetParent also refuses to parent an object to
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const GameObject* g = _owner; g; g = g->_parent)
        if (&g->_transform == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* newParent = parent ? parent->_owner : nullptr;
    if (newParent == _owner->_parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::ErrorF("[Transform] cannot parent '{}' under its own descendant", _owner->GetName());
        return;
    }
    // World placement and activation depend on the old parent chain, so they are read before
    // anything moves.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    bool wasActive = _owner->ActiveInHierarchy();
    Scene* oldScene = _owner->GetScene();
    GameObject* oldParent = _owner->_parent;

    // Take ownership out of the old list.
    std::unique_ptr<GameObject> self;
    auto& oldList = oldParent ? oldParent->_children : oldScene->_roots;
    for (auto it = oldList.begin(); it != oldList.end(); ++it)
        if (it->get() == _owner) {
            self = std::move(*it);
            oldList.erase(it);
            break;
        }
    if (!self) return;

    if (newParent) {
        _owner->_parent = newParent;
        // Only roots point at a scene directly.
        _owner->_scene = nullptr;
        newParent->_children.push_back(std::move(self));
    } else {
        _owner->_parent = nullptr;
        // A root taken out of a scene that is unloading goes to the active scene, so that it does
        // not stay in the departing one.
        Scene* target = oldScene && !oldScene->_unloading ? oldScene : SceneManager::GetActiveScene();
        _owner->_scene = target;
        target->_roots.push_back(std::move(self));
    }

    if (worldPositionStays) {
        // The new parent is already linked, so these setters convert against it. Scale is divided
        // per axis: world scale 6 under a parent scale of 3 becomes local 2.
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        SetLocalScale(
            {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    // Needed even if the local values stayed equal, since the world placement may have changed
    // with the parent.
    Touch();
    // The old parent is no longer above the object, so its chain has to be touched separately.
    TouchHierarchy(oldParent);
    TouchHierarchy(_owner);
    for (auto& c : _owner->_components)
        GuardedHook("OnTransformParentChanged", *c, [&] { c->OnTransformParentChanged(); });
    auto notifyChildren = [](GameObject* g) {
        if (!g) return;
        for (auto& c : g->_components)
            GuardedHook("OnTransformChildrenChanged", *c, [&] { c->OnTransformChildrenChanged(); });
    };
    notifyChildren(oldParent);
    notifyChildren(newParent);
    // Read after the hooks, so activation is propagated according to the state they leave behind.
    bool nowActive = _owner->ActiveInHierarchy();
    if (wasActive != nowActive) _owner->PropagateActivation(nowActive);
}

} // namespace eng
