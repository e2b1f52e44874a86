/*
 * Collects rectangles whose layout is out of date and recalculates them in batches. Marking climbs
 * to the topmost group in an unbroken chain and queues that root once. RebuildDirty visits the
 * roots from shallow to deep, and ForceRebuild runs Calculate and then Control over the subtree
 * for each axis. Sizes thus flow up from the children, and positions flow back down from the
 * parents.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

std::vector<WeakRef<RectTransform>>& Dirty() {
    static std::vector<WeakRef<RectTransform>> dirty;
    return dirty;
}
// Set during ForceRebuild; it blocks nested rebuilds and new marks.
bool g_rebuilding = false;

bool HasController(const RectTransform& rect, bool groupsOnly) {
    GameObject* go = rect.GetGameObject();
    if (!go || !go->ActiveInHierarchy()) return false;
    for (const auto& c : go->Components()) {
        auto* lc = c->As<ILayoutController>();
        if (lc && c->IsEnabled() && !c->IsBeingDestroyed() && (!groupsOnly || lc->IsLayoutGroup()))
            return true;
    }
    return false;
}

int Depth(const GameObject* go) {
    int d = 0;
    for (const GameObject* g = go->Parent(); g; g = g->Parent())
        ++d;
    return d;
}

// Goes through the children first, because a group sums up inputs that its children must already
// have computed.
void Calculate(GameObject* go, int axis) {
    if (!go->ActiveInHierarchy()) return;
    for (size_t i = 0; i < go->Children().size(); ++i)
        Calculate(go->Children()[i].get(), axis);
    for (const auto& c : go->Components())
        if (auto* e = c->As<ILayoutElement>(); e && c->IsEnabled() && !c->IsBeingDestroyed())
            e->CalculateLayoutInput(axis);
    // An object that sizes itself from its content takes that size now, before its parent reads it: a group
    // that leaves its children's sizes alone places them by the sizes they have. Control runs it again, so
    // it still has the last word over a group that sizes it.
    for (const auto& c : go->Components())
        if (auto* lc = c->As<ILayoutController>();
            lc && lc->ControlsSelf() && c->IsEnabled() && !c->IsBeingDestroyed())
            lc->SetLayout(axis);
}

void Control(GameObject* go, int axis) {
    if (!go->ActiveInHierarchy()) return;
    std::vector<ILayoutController*> controllers;
    for (const auto& c : go->Components())
        if (auto* lc = c->As<ILayoutController>(); lc && c->IsEnabled() && !c->IsBeingDestroyed())
            controllers.push_back(lc);
    // Self-sizing controllers run first, so the groups of the same object arrange children within
    // its final size.
    for (auto* lc : controllers)
        if (lc->ControlsSelf()) lc->SetLayout(axis);
    for (auto* lc : controllers)
        if (!lc->ControlsSelf()) lc->SetLayout(axis);
    // Children come last, since their own controllers need the size this object's groups have just
    // given them.
    for (size_t i = 0; i < go->Children().size(); ++i)
        Control(go->Children()[i].get(), axis);
}

} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    // Marks made during a rebuild are dropped: placing children changes rectangles, and groups
    // answer such changes by marking themselves, which would queue another rebuild after each one.
    if (!rect || g_rebuilding || !rect->GetGameObject()) return;
    RectTransform* root = rect;
    while (RectTransform* parent = root->ParentRect()) {
        // A parent without an active group ends the climb, even if a group sits higher up. A
        // button in a row inside a column queues the column.
        if (!HasController(*parent, true)) break;
        root = parent;
    }
    // With no group above and no controller on the object itself, there is nothing to lay out.
    if (root == rect && !HasController(*rect, false)) return;
    WeakRef<RectTransform> ref(root);
    auto& dirty = Dirty();
    if (std::find(dirty.begin(), dirty.end(), ref) == dirty.end()) dirty.push_back(ref);
}

void LayoutRebuilder::ForceRebuild(RectTransform* rect) {
    if (!rect || !rect->GetGameObject() || g_rebuilding) return;
    GameObject* go = rect->GetGameObject();
    g_rebuilding = true;
    // Width is fully settled before height starts, so a height may depend on the final width, as
    // with wrapped text.
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(go, axis);
        Control(go, axis);
    }
    g_rebuilding = false;
}

void LayoutRebuilder::RebuildDirty() {
    if (g_rebuilding || Dirty().empty()) return;
    std::vector<RectTransform*> roots;
    for (auto& ref : Dirty())
        if (RectTransform* rt = ref.Get(); rt && !rt->IsBeingDestroyed()) roots.push_back(rt);
    Dirty().clear();
    // Ancestors must come before their descendants for the covered check below to work.
    std::stable_sort(roots.begin(), roots.end(), [](RectTransform* a, RectTransform* b) {
        return Depth(a->GetGameObject()) < Depth(b->GetGameObject());
    });
    std::vector<RectTransform*> done;
    for (RectTransform* rt : roots) {
        // Rebuilding a root handles its whole subtree, so a queued descendant would just repeat
        // the work.
        bool covered = std::any_of(done.begin(), done.end(), [&](RectTransform* d) {
            return rt->GetTransform().IsChildOf(&d->GetTransform());
        });
        if (covered) continue;
        ForceRebuild(rt);
        done.push_back(rt);
    }
}

bool LayoutRebuilder::IsRebuilding() {
    return g_rebuilding;
}

bool LayoutRebuilder::HasDirty() {
    return !Dirty().empty();
}

void LayoutRebuilder::Clear() {
    Dirty().clear();
}

} // namespace eng
