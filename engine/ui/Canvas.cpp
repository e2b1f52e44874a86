/*
 * Tracks the enabled canvases in one static list, decides which of them draw on their own and in
 * what order, and fits root canvases to the screen or their camera. OnEnable registers and sizes a
 * canvas, and UpdateChangedGeometry later sizes it again when its inputs differ. Two caches depend
 * on HierarchyRevision(): the root, sorting canvas and chain state found by RefreshCache, and the
 * shared draw order built by RefreshDrawOrder. A setter that alters what they hold must touch the
 * hierarchy or call TouchOrder, or old results stay in use.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EachComponent.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

/// Sibling indices from the scene root down, led by the scene's load position (persistent objects last).
std::vector<int> HierarchyKey(const GameObject* go) {
    // Built leaf to root and then reversed, so keys compare from the scene down. Sibling 2 under
    // root object 1 in scene 0 gives {0, 1, 2}; its parent's key {0, 1} is a prefix and sorts
    // first, so a parent canvas precedes its nested ones on a tie.
    std::vector<int> key;
    for (const GameObject* g = go; g; g = g->Parent())
        key.push_back(g->GetTransform().GetSiblingIndex());
    // Stays at 1048576 when the object's scene is not among the engine's scenes or no engine is
    // current, which sorts it after loaded scenes.
    int sceneIndex = 1 << 20;
    if (Engine* e = Engine::Current()) {
        Scene* scene = go->GetScene();
        const auto& scenes = e->Scenes();
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i].get() == scene) sceneIndex = int(i);
    }
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

} // namespace

// order and distances run in parallel, index for index; topFirst is order reversed.
struct Canvas::DrawOrderCache {
    uint64_t revision = 0;
    std::vector<Canvas*> order;
    std::vector<Canvas*> topFirst;
    /// Camera distance of each camera or world canvas in the order, for the sort.
    std::vector<float> distances;
};

namespace {

Canvas::DrawOrderCache& OrderCache() {
    static Canvas::DrawOrderCache cache;
    return cache;
}

/// Sorting orders and override switches are part of the order.
void TouchOrder() {
    // Revision 0 marks the order as stale. This relies on HierarchyRevision() not being 0 when the
    // order is next asked for.
    OrderCache().revision = 0;
    Redraw::Mark();
}

} // namespace

RenderMode Canvas::GetRenderMode() const {
    Canvas* root = RootCanvas();
    // A mode set on a nested canvas is stored but has no effect until that canvas is itself a
    // root.
    return root == this ? _renderMode : root->_renderMode;
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (_renderMode == mode) return;
    _renderMode = mode;
    TouchOrder();
    UpdateRootGeometry();
}

void Canvas::SetSortingOrder(int order) {
    if (_sortingOrder == order) return;
    _sortingOrder = order;
    TouchOrder();
}

void Canvas::SetOverrideSorting(bool on) {
    if (_overrideSorting == on) return;
    _overrideSorting = on;
    // The sorting canvas is cached per canvas, here and in canvases nested below, so this needs a
    // hierarchy touch; TouchOrder would drop only the draw order.
    TouchHierarchy(GetGameObject());
}

int Canvas::EffectiveSortingOrder() const {
    return SortingCanvas()->_sortingOrder;
}

void Canvas::SetPlaneDistance(float d) {
    _planeDistance = d;
    UpdateRootGeometry();
}

void Canvas::SetWorldCamera(CameraSource camera) {
    _camera = std::move(camera);
    TouchOrder();
    UpdateRootGeometry();
}

const OrthoCamera* Canvas::ScreenCamera() const {
    const Canvas* root = RootCanvas();
    if (root->_renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    // A camera source that returns null gives null; the main camera stands in only when no source
    // is set.
    if (root->_camera) return root->_camera();
    return UiSystem::MainCamera();
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    return root->_scaleFactor;
}

bool Canvas::IsRootCanvas() const {
    return RootCanvas() == this;
}

void Canvas::RefreshCache() const {
    if (_cacheRevision == HierarchyRevision()) return;
    GameObject* go = GetGameObject();
    Canvas* root = const_cast<Canvas*>(this);
    // The loop does not stop at the first canvas found: the last one overwrites the others, which
    // leaves the outermost.
    for (GameObject* g = go ? go->Parent() : nullptr; g; g = g->Parent())
        if (Canvas* c = g->GetComponent<Canvas>()) root = c;
    _root = root;

    const Canvas* c = this;
    // Climbs from canvas to nearest canvas until one overrides sorting or none lies above. With
    // root R, an overriding A in it and a plain B in A, B resolves to A and never reaches R.
    while (!c->_overrideSorting) {
        GameObject* at = c->GetGameObject();
        Canvas* above = at && at->Parent() ? FindNearest(at->Parent()) : nullptr;
        if (!above) break;
        c = above;
    }
    _sorting = const_cast<Canvas*>(c);

    bool enabled = true;
    for (const GameObject* g = go; g && enabled; g = g->Parent())
        EachComponent<Canvas>(g, [&](Canvas* x) { enabled = enabled && x->IsEnabled(); });
    _chainEnabled = enabled;
    _cacheRevision = HierarchyRevision();
}

Canvas* Canvas::RootCanvas() const {
    RefreshCache();
    return _root;
}

Canvas* Canvas::SortingCanvas() const {
    RefreshCache();
    return _sorting;
}

bool Canvas::ChainEnabled() const {
    RefreshCache();
    return _chainEnabled;
}

Canvas* Canvas::FindNearest(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->Parent())
        if (Canvas* c = g->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* Canvas::FindRoot(const GameObject* go) {
    Canvas* root = nullptr;
    for (const GameObject* g = go; g; g = g->Parent())
        if (Canvas* c = g->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::ForceUpdateCanvases() {
    // Works on a copy, so a canvas that is enabled or disabled while another is sized cannot
    // invalidate the iteration. Sizes come before layouts, since layouts are computed inside the
    // root rectangles.
    for (Canvas* c : std::vector<Canvas*>(Registry()))
        c->UpdateRootGeometry();
    LayoutRebuilder::RebuildDirty();
}

const std::vector<Canvas*>& Canvas::Enabled() {
    return Registry();
}

std::vector<Canvas*> Canvas::DrawOrder() {
    return RefreshDrawOrder().order;
}

const std::vector<Canvas*>& Canvas::DrawOrderTopFirst() {
    // The reference points into the shared cache, so its contents change when a later call
    // rebuilds the order.
    return RefreshDrawOrder().topFirst;
}

const Canvas::DrawOrderCache& Canvas::RefreshDrawOrder() {
    // The order stands while nothing it sorts by moved: the hierarchy, the canvases' orders and the
    // distances of camera and world canvases from their cameras.
    DrawOrderCache& cache = OrderCache();
    if (cache.revision == HierarchyRevision()) {
        // Cameras and canvases can move without a new hierarchy revision, so distances are
        // compared as well. The cached pointers are followed only after the revision has matched.
        bool same = true;
        for (size_t i = 0; i < cache.order.size() && same; ++i) {
            Canvas* c = cache.order[i];
            const OrthoCamera* cam = c->ScreenCamera();
            float distance = cam ? c->GetTransform().Position().z - cam->position.z : 0;
            same = distance == cache.distances[i];
        }
        if (same) return cache;
    }
    struct Entry {
        Canvas* canvas;
        bool overlay;
        int order;
        float distance;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (Canvas* c : Registry()) {
        // Nested canvases without override are drawn as part of their sorting canvas and get no
        // entry.
        if (!c->IsRootCanvas() && !c->_overrideSorting) continue;
        if (!c->ChainEnabled()) continue;
        Entry e{c, true, c->_sortingOrder, 0, HierarchyKey(c->GetGameObject())};
        // A camera or world canvas for which no camera is found keeps overlay true and sorts among
        // the overlays.
        if (const OrthoCamera* cam = c->ScreenCamera()) {
            e.overlay = false;
            e.distance = c->GetTransform().Position().z - cam->position.z;
        }
        entries.push_back(std::move(e));
    }
    // With the camera at z 0 and equal sorting orders, a canvas at z 10 is drawn before one at z
    // 5, so the nearer one ends up on top. Distance is compared only after sorting order.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.overlay != b.overlay) return !a.overlay;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.key < b.key;
    });
    cache.order.clear();
    cache.distances.clear();
    for (auto& e : entries) {
        cache.order.push_back(e.canvas);
        cache.distances.push_back(e.distance);
    }
    cache.topFirst.assign(cache.order.rbegin(), cache.order.rend());
    cache.revision = HierarchyRevision();
    return cache;
}

Canvas::GeometryInputs Canvas::CurrentInputs() const {
    GeometryInputs in;
    in.screen = UiSystem::ScreenSize();
    if (const OrthoCamera* camera = ScreenCamera()) {
        in.camera = *camera;
        in.hasCamera = true;
    }
    // The canvas is placed in its parent's space: a moving parent moves it.
    for (const GameObject* g = GetGameObject()->Parent(); g; g = g->Parent())
        in.aboveVersion += g->GetTransform().Version();
    return in;
}

void Canvas::UpdateChangedGeometry() {
    for (Canvas* c : std::vector<Canvas*>(Registry())) {
        if (!c->GetGameObject() || !c->IsRootCanvas()) continue;
        // A world canvas needs only one pass, which fixes its scale factor at 1; its size and
        // place are left to whoever set them.
        if (c->_renderMode == RenderMode::WorldSpace && c->_sized) continue;
        GeometryInputs in = c->CurrentInputs();
        if (c->_sized && in == c->_sizedFrom) continue;
        c->UpdateRootGeometry();
    }
}

// Gives the rectangle the screen size in UI units and scales the transform back up, so the canvas
// covers the view exactly. An overlay on a 1080x1920 screen with factor 2 becomes 540x960 units at
// scale 2, centred on (540, 960).
void Canvas::UpdateRootGeometry() {
    GameObject* go = GetGameObject();
    if (!go || !IsRootCanvas()) return;
    RectTransform* rt = go->GetOrAddComponent<RectTransform>();
    const OrthoCamera* camera = ScreenCamera();
    if (_renderMode == RenderMode::WorldSpace) {
        _scaleFactor = 1;
        _sized = true;
        return;
    }
    Vec2 screen = camera ? camera->viewportSize : UiSystem::ScreenSize();
    auto* scaler = go->GetComponent<CanvasScaler>();
    float factor = scaler && scaler->IsEnabled() ? scaler->ComputeScaleFactor(screen) : 1.0f;
    // Written as a negation so that NaN is replaced too, along with zero and negative factors; the
    // size below is divided by this value.
    if (!(factor > 0)) factor = 1;
    _scaleFactor = factor;

    // World units per UI unit: pixels for overlay canvases, the camera's units on camera canvases.
    float worldScale = factor;
    Vec3 center{screen.x / 2, screen.y / 2, 0};
    if (camera) {
        // An orthographic size of 5 shows 10 world units of height. With a 1920 pixel viewport and
        // factor 2, the scale is 2 * 10 / 1920, and the 960 unit tall rectangle spans 10 world
        // units again. A viewport without height gives scale 0.
        worldScale =
            factor * (camera->viewportSize.y > 0 ? 2 * camera->orthographicSize / camera->viewportSize.y : 0);
        center = camera->position + Vec3{0, 0, _planeDistance};
    }
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(screen / factor);
    Transform& t = GetTransform();
    Transform* parent = t.Parent();
    // The centre is a world position, so under a parent it has to be converted to local space
    // first.
    Vec3 local = parent ? parent->InverseTransformPoint(center) : center;
    if (!(t.LocalPosition() == local)) t.SetLocalPosition(local);
    if (!(t.LocalRotation() == Quat::Identity())) t.SetLocalRotation(Quat::Identity());
    Vec3 scale{worldScale, worldScale, worldScale};
    if (!(t.LocalScale() == scale)) t.SetLocalScale(scale);
    // Recorded after the writes, as the state UpdateChangedGeometry compares against.
    _sizedFrom = CurrentInputs();
    _sized = true;
}

void Canvas::DrawWorld(Renderer& renderer, const OrthoCamera& camera) const {
    UiSystem::DrawCanvas(const_cast<Canvas&>(*this), renderer, &camera);
}

void Canvas::Awake() {
    GetGameObject()->GetOrAddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Registry().push_back(this);
    _sized = false;
    UpdateRootGeometry();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

void Canvas::OnTransformParentChanged() {
    // A canvas that becomes nested returns early from the update and stays unsized, so it is sized
    // afresh once it is a root again.
    _sized = false;
    UpdateRootGeometry();
}

} // namespace eng
