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
    void SetSortingOrder(int order);
    /// Nested canvases with override sorting draw on their own at their sorting order.
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on);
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
    /// The same, topmost first (hit testing), without a copy.
    static const std::vector<Canvas*>& DrawOrderTopFirst();
    /// The order by draw position, kept until canvases, their order or the hierarchy change.
    struct DrawOrderCache;
    /// Sizes and places a root canvas from the screen or its camera; does nothing for world canvases.
    void UpdateRootGeometry();
    /// UpdateRootGeometry for the enabled root canvases whose screen, camera or placement above changed since
    /// they were last sized (the UI's frame phases call it).
    static void UpdateChangedGeometry();
    /// Draws this canvas in a camera's world pass (camera and world canvases).
    void DrawWorld(Renderer& renderer, const OrthoCamera& camera) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    bool WantsUpdate() const override { return false; }

private:
    /// What a root canvas was last sized from.
    struct GeometryInputs {
        Vec2 screen;
        OrthoCamera camera;
        bool hasCamera = false;
        uint64_t aboveVersion = 0;
        bool operator==(const GeometryInputs& o) const {
            return screen == o.screen && hasCamera == o.hasCamera && aboveVersion == o.aboveVersion &&
                   (!hasCamera || (camera.position == o.camera.position &&
                                   camera.orthographicSize == o.camera.orthographicSize &&
                                   camera.viewportSize == o.camera.viewportSize));
        }
    };
    GeometryInputs CurrentInputs() const;
    static const DrawOrderCache& RefreshDrawOrder();
    /// Root, sorting canvas and chain state, found again when the hierarchy has changed.
    void RefreshCache() const;

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _planeDistance = 100;
    CameraSource _camera;
    float _scaleFactor = 1;
    mutable uint64_t _cacheRevision = 0;
    mutable Canvas* _root = nullptr;
    mutable Canvas* _sorting = nullptr;
    mutable bool _chainEnabled = true;
    GeometryInputs _sizedFrom;
    bool _sized = false;
};

} // namespace eng
