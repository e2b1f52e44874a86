/*
 * Keeps one list of enabled cameras and one screen size shared by them, and answers lookups and
 * projections from these. OnEnable and OnDisable maintain the list that Main and AllCameras read.
 * The overlay stack holds weak references, so cameras that have died are skipped on reading and
 * swept out on the next removal.
 */
#include "engine/world/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {
namespace {
std::vector<WeakRef<Camera>>& EnabledList() {
    static std::vector<WeakRef<Camera>> list;
    return list;
}
Vec2& Screen() {
    static Vec2 size{1080, 1920};
    return size;
}
} // namespace

void Camera::OnEnable() {
    EnabledList().emplace_back(this);
}

void Camera::OnDisable() {
    auto& list = EnabledList();
    WeakRef<Camera> self(this);
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c == self || !c.IsAlive(); }),
        list.end());
}

// Refills one cached member and returns a reference to it, so a kept reference changes with the
// next call; the perspective flag lives only in that member and is left alone.
const OrthoCamera& Camera::Ortho() const {
    _ortho.position = GetTransform().Position();
    _ortho.orthographicSize = _orthographicSize;
    _ortho.viewportSize = Screen();
    return _ortho;
}

void Camera::AddToStack(Camera* overlay) {
    if (!overlay || overlay == this) return;
    // Removing first keeps an overlay from appearing twice and moves it to the end: adding A to A,
    // B gives B, A.
    RemoveFromStack(overlay);
    _stack.emplace_back(overlay);
}

void Camera::RemoveFromStack(Camera* overlay) {
    WeakRef<Camera> ref(overlay);
    std::erase_if(_stack, [&](const auto& c) { return c == ref || !c.IsAlive(); });
}

std::vector<Camera*> Camera::Stack() const {
    std::vector<Camera*> out;
    for (const auto& ref : _stack)
        if (Camera* c = ref.Get()) out.push_back(c);
    return out;
}

Camera* Camera::FirstStacked() const {
    for (const auto& ref : _stack)
        if (Camera* c = ref.Get()) return c;
    return nullptr;
}

Camera* Camera::Main() {
    for (const auto& ref : EnabledList())
        if (Camera* c = ref.Get(); c && c->IsActiveAndEnabled() && c->GetGameObject()->CompareTag(MAIN_TAG))
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (const auto& ref : EnabledList())
        if (Camera* c = ref.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->_depth < b->_depth; });
    return out;
}

void Camera::SetScreenSize(Vec2 pixels) {
    Screen() = pixels;
}
Vec2 Camera::ScreenSize() {
    return Screen();
}

} // namespace eng
