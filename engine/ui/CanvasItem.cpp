/*
 * Walks a canvas's subtree depth first and lists its enabled graphics with the alpha, hit and clip
 * state gathered on the way down. CollectCanvasItems first applies the ancestors' groups and
 * masks, then Walk carries the state into the children. CachedCanvasItems keeps such lists per
 * canvas and rebuilds one when a revision differs. MaskClip computes clipping separately, from an
 * object upwards.
 */
#include "engine/ui/CanvasItem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EachComponent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace eng {
namespace {

struct WalkState {
    float alpha = 1;
    bool blocks = true;
    bool raycaster = false;
    bool clipped = false;
    Rect clip;
};

template <class T> bool HasEnabled(const GameObject* go) {
    bool any = false;
    EachComponent<T>(go, [&](T* c) { any = any || c->IsEnabled(); });
    return any;
}

/// Groups and masks on one object.
void ApplyObject(const GameObject* go, const OrthoCamera* camera, WalkState& s) {
    EachComponent<CanvasGroup>(go, [&](CanvasGroup* g) {
        if (!g->IsEnabled()) return;
        s.alpha *= g->Alpha();
        s.blocks = s.blocks && g->BlocksRaycasts();
    });
    if (HasEnabled<RectMask2D>(go)) {
        // A mask without a RectTransform does not clip. The first mask sets the rectangle and
        // later ones can only shrink it: x from 0 to 100, then 50 to 150, leaves 50 to 100.
        if (auto* rt = go->GetComponent<RectTransform>()) {
            Rect r = rt->ScreenRect(camera);
            s.clip = s.clipped ? Rect::Intersect(s.clip, r) : r;
            s.clipped = true;
        }
    }
}

// The state is passed by value, so what one child's groups and masks add does not leak to its
// siblings. A parent's graphics are listed before its children's, which therefore draw over them.
void Walk(const GameObject* go, const Canvas& root, const OrthoCamera* camera, WalkState s,
          std::vector<CanvasItem>& out) {
    if (!go->ActiveSelf()) return;
    // The starting canvas is exempt, or an overriding nested canvas would skip itself.
    if (Canvas* c = go->GetComponent<Canvas>(); c && c != &root) {
        if (c->OverrideSorting() || !c->IsEnabled()) return;
        // A nested canvas does not inherit the raycaster above it; without an enabled one of its
        // own, its graphics take no hits.
        s.raycaster = HasEnabled<GraphicRaycaster>(go);
    }
    ApplyObject(go, camera, s);
    EachComponent<Graphic>(go, [&](Graphic* g) {
        if (g->IsEnabled()) out.push_back({g, s.alpha, s.blocks && s.raycaster, s.clipped, s.clip});
    });
    const auto& children = go->Children();
    for (size_t i = 0; i < children.size(); ++i)
        Walk(children[i].get(), root, camera, s, out);
}

} // namespace

// Appends to out without clearing it, so a caller reusing a list must empty it first.
void CollectCanvasItems(Canvas& canvas, const OrthoCamera* camera, std::vector<CanvasItem>& out) {
    GameObject* go = canvas.GetGameObject();
    if (!go || !go->ActiveInHierarchy()) return;
    WalkState s;
    // What the canvas inherits from above: alpha groups and masks (outermost first).
    std::vector<const GameObject*> above;
    for (const GameObject* g = go->Parent(); g; g = g->Parent())
        above.push_back(g);
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        ApplyObject(*it, camera, s);
    s.raycaster = HasEnabled<GraphicRaycaster>(go);
    Walk(go, canvas, camera, s, out);
}

const std::vector<CanvasItem>& CachedCanvasItems(Canvas& canvas) {
    struct Cached {
        uint64_t subtree = 0;
        uint64_t above = 0;
        std::vector<CanvasItem> items;
    };
    static std::unordered_map<const Canvas*, Cached> lists;
    // A list stands while nothing changed in the canvas's subtree or on the objects above it (their groups
    // and masks apply). Revisions only grow, so a new canvas at a freed canvas's address never matches.
    const GameObject* go = canvas.GetGameObject();
    uint64_t above = 0;
    for (const GameObject* g = go->Parent(); g; g = g->Parent())
        above = std::max(above, g->OwnRevision());
    // Drops entries left by canvases that are gone; with 3 enabled canvases the limit is 76. It
    // has to run before the lookup below, and it ends the life of references returned earlier.
    if (lists.size() > 4 * Canvas::Enabled().size() + 64) lists.clear();
    Cached& cached = lists[&canvas];
    // Subtree revision 0 marks an entry that was just created and has not been filled.
    if (cached.subtree != go->SubtreeRevision() || cached.above != above || cached.subtree == 0) {
        cached.items.clear();
        CollectCanvasItems(canvas, canvas.ScreenCamera(), cached.items);
        cached.subtree = go->SubtreeRevision();
        cached.above = above;
    }
    return cached.items;
}

// Leaves clip untouched when it returns false, so callers must check the result before using it.
bool MaskClip(const GameObject* go, const OrthoCamera* camera, Rect& clip) {
    bool clipped = false;
    for (const GameObject* g = go; g; g = g->Parent()) {
        if (!HasEnabled<RectMask2D>(g)) continue;
        if (auto* rt = g->GetComponent<RectTransform>()) {
            Rect r = rt->ScreenRect(camera);
            clip = clipped ? Rect::Intersect(clip, r) : r;
            clipped = true;
        }
    }
    return clipped;
}

} // namespace eng
