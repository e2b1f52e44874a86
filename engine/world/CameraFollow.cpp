/*
 * Moves cameras onto their targets: FollowAll walks the list that OnEnable and OnDisable maintain,
 * and Follow looks up camera and target afresh on each call. Both are held weakly, so a destroyed
 * target leaves the camera in place, and a destroyed camera gives way to the rig's own or the main
 * one.
 */
#include "engine/world/CameraFollow.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"

namespace eng {
namespace {
std::vector<WeakRef<CameraFollow>>& EnabledList() {
    static std::vector<WeakRef<CameraFollow>> list;
    return list;
}
} // namespace

Camera* CameraFollow::GetCamera() const {
    if (Camera* c = _camera.Get()) return c;
    if (Camera* own = GetComponent<Camera>()) return own;
    return Camera::Main();
}

Transform* CameraFollow::Target() const {
    GameObject* go = _target.Get();
    return go ? &go->GetTransform() : nullptr;
}

void CameraFollow::SetTarget(Transform* target) {
    _target = target ? target->GetGameObject() : nullptr;
}

void CameraFollow::OnEnable() {
    EnabledList().emplace_back(this);
}

void CameraFollow::OnDisable() {
    WeakRef<CameraFollow> self(this);
    std::erase_if(EnabledList(), [&](const auto& r) { return r == self || !r.IsAlive(); });
}

void CameraFollow::Follow() {
    Camera* camera = GetCamera();
    if (!camera) return;
    // A negative size means none is chosen yet: the camera's size is adopted once, and from then
    // on the rig's value overwrites the camera's.
    if (_orthographicSize < 0) _orthographicSize = camera->OrthographicSize();
    camera->SetOrthographicSize(_orthographicSize);
    Transform* target = Target();
    if (!target) return;
    Transform& t = camera->GetTransform();
    Vec3 to = target->Position();
    Vec3 at = t.Position();
    if (at.x != to.x || at.y != to.y) t.SetPosition({to.x, to.y, at.z});
}

void CameraFollow::FollowAll() {
    // Following only moves transforms, so the list cannot change under the loop.
    for (const auto& ref : EnabledList())
        if (CameraFollow* rig = ref.Get(); rig && rig->IsActiveAndEnabled()) rig->Follow();
}

} // namespace eng
