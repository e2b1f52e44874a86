#pragma once
/// Queues rectangles whose layout changed and rebuilds them: once per frame in the layout phase, or on
/// request.
namespace eng {

class RectTransform;

class LayoutRebuilder {
public:
    /// Queues the layout root above rect (the topmost of a chain of layout groups). Nothing happens when
    /// neither rect nor its parent takes part in a layout, or while a rebuild is running (the rebuild covers
    /// it).
    static void MarkLayoutForRebuild(RectTransform* rect);
    /// Rebuilds rect's subtree now, x before y: sizes bottom-up (objects fitting their content take their
    /// size on the way, children before the parents that read it), then groups and fitters top-down.
    static void ForceRebuild(RectTransform* rect);
    /// Rebuilds every queued root (the layout phase calls this).
    static void RebuildDirty();
    static bool IsRebuilding();
    static bool HasDirty();
    /// Forgets queued roots.
    static void Clear();
};

} // namespace eng
