/*
 * Turns the JSON properties of a prefab's component entries into live components. Each reader adds
 * its component to the object, wraps the properties in a PropertyReader and calls a setter only
 * when the matching read succeeds, so anything left out keeps the component's own default.
 * References to other objects are handed over as callbacks, since their targets may not exist yet.
 * RegisterBuiltInReaders enters the readers under the type names that prefab data uses.
 */
#include "engine/assets/BuiltInReaders.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ParticleSystemReader.h"
#include "engine/assets/PropertyReader.h"
#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"
#include "engine/world/CameraFollow.h"
#include "engine/world/SortingGroup.h"
#include "engine/world/SpriteRenderer.h"

namespace eng {
namespace {

// "rotation": [ex, ey, ez] or a number (degrees about z).
void ReadRotation(PropertyReader& r, Transform& t) {
    // 90 becomes (0, 0, 90), [10, 20] becomes (10, 20, 0) and [10, 20, 30] is taken as it stands.
    // Any other shape logs a warning and leaves the rotation unchanged.
    const Json* v = r.Raw("rotation");
    if (!v) return;
    if (v->is_number()) {
        t.SetLocalEulerAngles({0, 0, v->get<float>()});
        return;
    }
    float n[3] = {0, 0, 0};
    // The size limit also keeps the loop inside n, which has three slots.
    bool ok = v->is_array() && (v->size() == 2 || v->size() == 3);
    // The first element that is not a number clears ok and ends the loop, so a half-read list is
    // not applied.
    for (size_t i = 0; ok && i < v->size(); ++i) {
        ok = (*v)[i].is_number();
        if (ok) n[i] = (*v)[i].get<float>();
    }
    if (ok)
        t.SetLocalEulerAngles({n[0], n[1], n[2]});
    else
        r.Context().Warn("property 'rotation': expected [x, y, z] degrees or a number");
}

// "scale": [x, y, z], [x, y] (z stays 1) or a number for all three.
void ReadScale(PropertyReader& r, Transform& t) {
    // Follows the pattern of ReadRotation, but missing axes start at 1, since 0 would flatten the
    // object: [2, 3] becomes (2, 3, 1) and 0.5 becomes (0.5, 0.5, 0.5).
    const Json* v = r.Raw("scale");
    if (!v) return;
    if (v->is_number()) {
        float s = v->get<float>();
        t.SetLocalScale({s, s, s});
        return;
    }
    float n[3] = {1, 1, 1};
    bool ok = v->is_array() && (v->size() == 2 || v->size() == 3);
    for (size_t i = 0; ok && i < v->size(); ++i) {
        ok = (*v)[i].is_number();
        if (ok) n[i] = (*v)[i].get<float>();
    }
    if (ok)
        t.SetLocalScale({n[0], n[1], n[2]});
    else
        r.Context().Warn("property 'scale': expected [x, y, z], [x, y] or a number");
}

// The transform is part of every object, so its entry configures it and adds nothing.
Component* ReadTransform(GameObject& go, const Json& props, PrefabContext& ctx) {
    PropertyReader r(props, ctx);
    Transform& t = go.GetTransform();
    Vec3 position;
    if (r.Read("position", position)) t.SetLocalPosition(position);
    ReadRotation(r, t);
    ReadScale(r, t);
    // Null here means that no component was added, not that reading failed.
    return nullptr;
}

Component* ReadSpriteRenderer(GameObject& go, const Json& props, PrefabContext& ctx) {
    auto* sr = go.AddComponent<SpriteRenderer>();
    PropertyReader r(props, ctx);
    std::shared_ptr<const Sprite> sprite;
    // The sprite comes as a shared handle, which is passed on to the renderer.
    if (r.ReadSprite("sprite", sprite)) sr->SetSprite(sprite);
    Color color;
    if (r.Read("color", color)) sr->SetColor(color);
    // One variable serves both flips; each setter runs only after its own read has succeeded, so
    // flipX cannot leak into flipY.
    bool flag = false;
    if (r.Read("flipX", flag)) sr->SetFlipX(flag);
    if (r.Read("flipY", flag)) sr->SetFlipY(flag);
    int order = 0;
    if (r.Read("sortingOrder", order)) sr->SetSortingOrder(order);
    std::string layer;
    if (r.Read("sortingLayer", layer)) sr->SetSortingLayer(layer);
    r.ReadMaterial(sr->GetMaterial());
    return sr;
}

Component* ReadSortingGroup(GameObject& go, const Json& props, PrefabContext& ctx) {
    auto* group = go.AddComponent<SortingGroup>();
    PropertyReader r(props, ctx);
    int order = 0;
    if (r.Read("sortingOrder", order)) group->SetSortingOrder(order);
    std::string layer;
    if (r.Read("sortingLayer", layer)) group->SetSortingLayer(layer);
    return group;
}

Component* ReadCamera(GameObject& go, const Json& props, PrefabContext& ctx) {
    auto* camera = go.AddComponent<Camera>();
    PropertyReader r(props, ctx);
    float value = 0;
    if (r.Read("orthographicSize", value)) camera->SetOrthographicSize(value);
    if (r.Read("depth", value)) camera->SetDepth(value);
    Color color;
    if (r.Read("backgroundColor", color)) camera->SetBackgroundColor(color);
    bool perspective = false;
    if (r.Read("perspective", perspective)) camera->SetPerspective(perspective);
    // "stack": paths of the overlay cameras drawn after this one.
    if (const Json* stack = r.Raw("stack")) {
        if (!stack->is_array()) {
            ctx.Warn("property 'stack': expected a list of camera paths");
        } else {
            // A bad entry is skipped with a warning and the other paths still count.
            for (const Json& path : *stack) {
                if (!path.is_string()) {
                    ctx.Warn("property 'stack': expected a list of camera paths");
                    continue;
                }
                // An overlay camera may sit later in the tree than this one, so the lookup waits
                // until all objects exist. The path is copied, while ctx is captured by reference
                // and has to live until the callbacks have run.
                ctx.AfterBuild([&ctx, camera, path = path.get<std::string>()] {
                    GameObject* go = ctx.FindRelative(path);
                    // FindRelative has already logged the missing object.
                    if (!go) return;
                    if (auto* overlay = go->GetComponent<Camera>())
                        camera->AddToStack(overlay);
                    else
                        ctx.Warn("property 'stack': '" + path + "' has no Camera");
                });
            }
        }
    }
    return camera;
}

// "target" and "camera" are object paths; "orthographicSize" the starting zoom.
Component* ReadCameraFollow(GameObject& go, const Json& props, PrefabContext& ctx) {
    auto* rig = go.AddComponent<CameraFollow>();
    PropertyReader r(props, ctx);
    float size = 0;
    if (r.Read("orthographicSize", size)) rig->SetOrthographicSize(size);
    r.ReadObject("target", [rig](GameObject* target) { rig->SetTarget(&target->GetTransform()); });
    r.ReadComponent<Camera>("camera", "Camera", [rig](Camera* camera) { rig->SetCamera(camera); });
    return rig;
}

} // namespace

// Runs from inside the registry's first table access, and each Register call here goes back to
// that same table. A name registered again later replaces the reader set here.
void RegisterBuiltInReaders() {
    ComponentRegistry::Register("Transform", ReadTransform);
    ComponentRegistry::Register("SpriteRenderer", ReadSpriteRenderer);
    ComponentRegistry::Register("SortingGroup", ReadSortingGroup);
    ComponentRegistry::Register("Camera", ReadCamera);
    ComponentRegistry::Register("CameraFollow", ReadCameraFollow);
    RegisterParticleSystemReader();
}

} // namespace eng
