#pragma once
/// The root of a UI tree: where it lives (screen overlay, in front of a camera, or in the world), its sort
/// order, and its scale. A disabled canvas draws nothing and takes no hits while its objects stay active.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/CameraMath.h"
#include "engine/world/WorldDrawItem.h"

namespace eng {

class GameObject;
class RectTransform;

enum class RenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component, public WorldDrawable {
public:
    /// A camera canvas without a camera of its own uses this (the main camera).
    using CameraSource = std::function<const OrthoCamera*()>;

    /// Nested canvases take their mode from the root canvas.
    RenderMode GetRenderMode() const;
    void SetRenderMode(RenderMode mode);
    /// The order set on this canvas.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// Nested canvases with override sorting draw on their own at their sorting order.
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on) { _overrideSorting = on; }
    /// The order this canvas sorts by: its own when root or overriding, else that of the canvas it draws
    /// with.
    int EffectiveSortingOrder() const;
    /// Distance in front of the camera for camera canvases (world units).
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d);
    /// Null uses the UI's main camera.
    void SetWorldCamera(CameraSource camera);
    /// The camera for screen conversions: null for overlay canvases and camera canvases without a camera.
    const OrthoCamera* ScreenCamera() const;

    /// UI units to screen pixels of the root (the canvas scaler's factor, 1 without one).
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    /// The topmost canvas above (or this one).
    Canvas* RootCanvas() const;
    /// The canvas this one draws with: itself when root or overriding, else the nearest such ancestor.
    Canvas* SortingCanvas() const;
    /// Whether this canvas and every canvas above it are enabled.
    bool ChainEnabled() const;

    /// The nearest canvas on the object or its ancestors (enabled or not), or null.
    static Canvas* FindNearest(const GameObject* go);
    /// The topmost canvas above the object, or null.
    static Canvas* FindRoot(const GameObject* go);
    /// Refreshes every root canvas's size and scale, then rebuilds dirty layouts now.
    static void ForceUpdateCanvases();
    /// Enabled canvases on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled();
    /// Canvases that draw on their own (roots and overriding nested canvases) with every canvas above them
    /// enabled, in draw order: camera and world canvases (sorting order, then far to near), then overlay
    /// canvases by sorting order; ties in hierarchy order.
    static std::vector<Canvas*> DrawOrder();
    /// Sizes and places a root canvas from the screen or its camera; does nothing for world canvases.
    void UpdateRootGeometry();
    /// Draws this canvas in a camera's world pass (camera and world canvases).
    void DrawWorld(Renderer& renderer, const OrthoCamera& camera) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    bool WantsUpdate() const override { return false; }

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _planeDistance = 100;
    CameraSource _camera;
    float _scaleFactor = 1;
};

} // namespace eng
