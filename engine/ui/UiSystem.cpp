/*
 * Ties canvas sizing, pointer events, layout and drawing to an engine's frame phases through one
 * shared State. Install registers a handler per phase and a world pass collector, then creates a
 * hidden link component whose destruction leads back to Uninstall. The handlers read the State
 * each time they run, so a renderer, camera or switch set after Install still takes effect.
 * Drawing narrows from the list of canvases to DrawCanvas, which flattens one canvas into items
 * and wraps clips around their graphics.
 */
#include "engine/ui/UiSystem.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasItem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiComponents.h"
#include "engine/world/Camera.h"
#include "engine/world/WorldRenderer.h"

namespace eng {

/// Hidden persistent object that ties the UI hooks to their engine: the engine's shutdown destroys it.
class UiEngineLink final : public Component {
protected:
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
};

namespace {

constexpr Vec2 DEFAULT_SCREEN{1080, 1920};

struct State {
    Engine* engine = nullptr;
    // Tells a live installation from one whose engine has already destroyed the link.
    WeakRef<Component> link;
    std::vector<int> handlers;
    Renderer* renderer = nullptr;
    bool drawEnabled = true;
    Vec2 screen = DEFAULT_SCREEN;
    std::function<const OrthoCamera*()> mainCamera;
    FontLibrary* fonts = nullptr;
    bool cameraCanvasesInWorldPass = false;
    // Scratch list lent to DrawCanvas, kept between calls to reuse its memory.
    std::vector<CanvasItem> items;
};

State& S() {
    static State state;
    return state;
}

// Needs the engine pointer that was current when the ids were handed out, so call it before
// changing State::engine.
void RemoveHandlers() {
    State& s = S();
    if (s.engine)
        for (int id : s.handlers)
            s.engine->RemovePhaseHandler(id);
    s.handlers.clear();
}

} // namespace

// After a move to another engine the old link no longer matches, so its late destruction leaves
// the new installation alone.
void UiEngineLink::OnDestroy() {
    if (S().link.Get() == this) UiSystem::Uninstall();
}

void UiSystem::Install(Engine& engine) {
    if (IsInstalledFor(engine)) return;
    State& s = S();
    if (s.link.IsAlive()) RemoveHandlers();
    Input::Install(engine);
    RegisterUiComponents();
    EventSystem::Reset();
    LayoutRebuilder::Clear();
    s.engine = &engine;
    // Geometry comes first, so pointer events are processed against canvases that fit the current
    // screen.
    s.handlers.push_back(engine.AddPhaseHandler(FramePhase::Input, [] {
        UpdateCanvasGeometry();
        EventSystem::Process();
    }));
    // Sized again because code running since the input phase may have changed a canvas, and
    // layouts build on those sizes.
    s.handlers.push_back(engine.AddPhaseHandler(FramePhase::Layout, [] {
        UpdateCanvasGeometry();
        LayoutRebuilder::RebuildDirty();
    }));
    s.handlers.push_back(engine.AddPhaseHandler(FramePhase::Draw, [] {
        if (!S().renderer || !S().drawEnabled) return;
        DrawScreenCanvases(*S().renderer);
    }));
    // While the switch is on, camera and world canvases sort with the sprites of every world pass.
    WorldRenderer::AddCollector([](const OrthoCamera& camera, std::vector<WorldDrawItem>& out) {
        if (S().cameraCanvasesInWorldPass) CollectWorldItems(camera, out);
    });
    GameObject* holder = GameObject::CreateIn(engine.PersistentScene(), "UiEngineLink");
    holder->SetHidden(true);
    s.link = holder->AddComponent<UiEngineLink>();
}

bool UiSystem::IsInstalledFor(const Engine& engine) {
    return S().engine == &engine && S().link.IsAlive();
}

// Handlers go first: with the engine pointer already null, RemoveHandlers would drop the ids
// without unregistering them.
void UiSystem::Uninstall() {
    State& s = S();
    RemoveHandlers();
    EventSystem::Reset();
    LayoutRebuilder::Clear();
    s.engine = nullptr;
    s.link.Reset();
    s.renderer = nullptr;
    s.drawEnabled = true;
    s.screen = DEFAULT_SCREEN;
    s.mainCamera = nullptr;
    s.fonts = nullptr;
    s.cameraCanvasesInWorldPass = false;
}

void UiSystem::SetRenderer(Renderer* renderer) {
    S().renderer = renderer;
}
Renderer* UiSystem::GetRenderer() {
    return S().renderer;
}
void UiSystem::SetDrawEnabled(bool on) {
    S().drawEnabled = on;
}
bool UiSystem::DrawEnabled() {
    return S().drawEnabled;
}
void UiSystem::SetScreenSize(Vec2 size) {
    S().screen = size;
}
// A renderer takes precedence: a size given to SetScreenSize shows only while none is set.
Vec2 UiSystem::ScreenSize() {
    return S().renderer ? S().renderer->OutputSize() : S().screen;
}
void UiSystem::SetMainCamera(std::function<const OrthoCamera*()> camera) {
    S().mainCamera = std::move(camera);
}
// A callback that is set has the last word: if it returns null, the main camera is not tried.
const OrthoCamera* UiSystem::MainCamera() {
    if (S().mainCamera) return S().mainCamera();
    Camera* main = Camera::Main();
    return main ? &main->Ortho() : nullptr;
}
void UiSystem::SetCameraCanvasesInWorldPass(bool on) {
    S().cameraCanvasesInWorldPass = on;
}
void UiSystem::SetFonts(FontLibrary* fonts) {
    S().fonts = fonts;
}
FontLibrary* UiSystem::Fonts() {
    return S().fonts;
}

void UiSystem::UpdateCanvasGeometry() {
    Canvas::UpdateChangedGeometry();
}

void UiSystem::DrawCanvases(Renderer& renderer) {
    for (Canvas* canvas : Canvas::DrawOrder())
        DrawCanvas(*canvas, renderer);
}

void UiSystem::DrawScreenCanvases(Renderer& renderer) {
    if (S().cameraCanvasesInWorldPass)
        DrawOverlayCanvases(renderer);
    else
        DrawCanvases(renderer);
}

void UiSystem::DrawOverlayCanvases(Renderer& renderer) {
    for (Canvas* canvas : Canvas::DrawOrder())
        if (!canvas->ScreenCamera()) DrawCanvas(*canvas, renderer);
}

// Takes the canvases that DrawOverlayCanvases skips, so while the switch is on the two never share
// a canvas.
void UiSystem::CollectWorldItems(const OrthoCamera& camera, std::vector<WorldDrawItem>& out) {
    for (Canvas* canvas : Canvas::DrawOrder()) {
        if (!canvas->ScreenCamera()) continue;
        WorldDrawItem item;
        item.key = WorldSortKey::For(*canvas->GetGameObject(), 0, canvas->SortingOrder(), camera);
        item.drawable = canvas;
        out.push_back(item);
    }
}

void UiSystem::DrawCanvas(Canvas& canvas, Renderer& renderer, const OrthoCamera* cameraOverride) {
    const OrthoCamera* camera = cameraOverride ? cameraOverride : canvas.ScreenCamera();
    // The list is moved out, so a DrawCanvas call made from inside a graphic's Draw fills its own
    // list instead of changing the one being looped over.
    std::vector<CanvasItem> items = std::move(S().items);
    items.clear();
    CollectCanvasItems(canvas, camera, items);
    bool clipOn = false;
    Rect clip;
    for (const CanvasItem& item : items) {
        bool wantClip = item.clipped && item.graphic->Maskable();
        // Consecutive items with the same clip share one push. For clips A, A, none, B the calls
        // are push A, pop, push B, and the pop after the loop.
        if (wantClip != clipOn || (wantClip && !(item.clip == clip))) {
            if (clipOn) renderer.PopClip();
            if (wantClip) renderer.PushClip(item.clip);
            clipOn = wantClip;
            clip = item.clip;
        }
        UiDrawContext ctx{renderer, camera, item.alpha};
        GuardedHook("Draw", *item.graphic, [&] { item.graphic->Draw(ctx); });
    }
    if (clipOn) renderer.PopClip();
    S().items = std::move(items);
}

} // namespace eng
