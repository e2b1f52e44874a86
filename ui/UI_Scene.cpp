#include "ui/UI_Scene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/world/Camera.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"

bool UI_Scene::Initialize() {
    if (!UI::Initialize()) return false;
    _canvas = GetGameObject()->GetComponent<eng::Canvas>();
    _scaler = GetGameObject()->GetComponent<eng::CanvasScaler>();
    SetCanvas();
    return true;
}

void UI_Scene::SetCanvas() {
    if (_canvas) {
        ScreenManager* screen = Main::Screen();
        eng::Camera* camera = screen ? screen->Camera() : nullptr;
        if (!camera) camera = eng::Camera::Main();
        eng::WeakRef<eng::Camera> drawing(camera);
        _canvas->SetRenderMode(eng::RenderMode::ScreenSpaceCamera);
        _canvas->SetWorldCamera([drawing]() -> const eng::OrthoCamera* {
            eng::Camera* c = drawing.Get();
            return c ? &c->Ortho() : nullptr;
        });
        _canvas->SetOverrideSorting(true);
    }
    if (_scaler) {
        _scaler->SetScaleMode(eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        _scaler->SetReferenceResolution(ScreenManager::ReferenceResolution());
    }
}
