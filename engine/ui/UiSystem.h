#pragma once
/// Wires the UI into the frame loop: pointer dispatch in the input phase, canvas sizing and dirty layouts in
/// the layout phase, and drawing every enabled canvas in the draw phase when a renderer is set and the frame
/// is drawn.
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/CameraMath.h"
#include "engine/world/WorldDrawItem.h"

namespace eng {

class Canvas;
class Engine;
class FontLibrary;
class Renderer;

class UiSystem {
public:
    /// Hooks the UI (and the input module, first) into the engine's phases and clears pointer and layout
    /// state. Calling it again for the same engine does nothing.
    static void Install(Engine& engine);
    static bool IsInstalledFor(const Engine& engine);

    /// Where canvases draw; null skips drawing. The renderer's output size becomes the screen size.
    static void SetRenderer(Renderer* renderer);
    static Renderer* GetRenderer();
    /// Off for frames nobody looks at (headless frames without a screenshot): nothing is drawn.
    static void SetDrawEnabled(bool on);
    static bool DrawEnabled();
    /// The screen in pixels when no renderer is set (1080 x 1920 by default).
    static void SetScreenSize(Vec2 size);
    static Vec2 ScreenSize();
    /// The camera of camera canvases that name none; without one set, the main camera's.
    static void SetMainCamera(std::function<const OrthoCamera*()> camera);
    static const OrthoCamera* MainCamera();
    /// Fonts for texts; null leaves texts empty.
    static void SetFonts(FontLibrary* fonts);
    static FontLibrary* Fonts();

    /// Draws every canvas that draws on its own, in draw order, with clipping.
    static void DrawCanvases(Renderer& renderer);
    /// Draws the overlay canvases only (after a world pass that drew the camera and world canvases).
    static void DrawOverlayCanvases(Renderer& renderer);
    /// What the draw phase draws after the world pass: every canvas, or the overlay ones alone while camera
    /// canvases are part of the world pass.
    static void DrawScreenCanvases(Renderer& renderer);
    /// Draws one canvas's graphics (not its overriding nested canvases), through camera (null: its own).
    static void DrawCanvas(Canvas& canvas, Renderer& renderer, const OrthoCamera* camera = nullptr);
    /// Camera and world canvases as items of a camera's world pass, sorted with the sprites there by canvas
    /// sort order and distance.
    static void CollectWorldItems(const OrthoCamera& camera, std::vector<WorldDrawItem>& out);
    /// On: the draw phase leaves camera and world canvases to the world pass (see CollectWorldItems).
    static void SetCameraCanvasesInWorldPass(bool on);
    /// Sizes the root canvases from the screen or their camera, those whose screen, camera or placement
    /// changed since they were last sized.
    static void UpdateCanvasGeometry();

private:
    friend class UiEngineLink;
    static void Uninstall();
};

} // namespace eng
