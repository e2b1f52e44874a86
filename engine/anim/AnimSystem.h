#pragma once
/// Installs skeletal animation and timelines: the catalogue's loaders of the "skeleton" and "timeline" kinds,
/// the prefab readers of their components, and the skeletons' share of the world pass.
namespace eng {

/// Prefab properties, by component type ("type" in the component entry):
/// - SkeletonAnimation: skeletonData (key), skin, animation, loop (default true), timeScale, sortingLayer,
///   sortingOrder, color.
/// - SkeletonGraphic: skeletonData, skin, animation, loop, timeScale, scale, color, raycastTarget (default
///   false), maskable.
/// - TimelinePlayer: timeline (key), wrapMode (None | Hold).
/// A figure with skeletonData initialises when it wakes and then plays its animation.
class AnimSystem {
public:
    /// Call after the catalogue's loaders are reset (they are cleared with it); calling again is harmless.
    static void Install();
};

} // namespace eng
