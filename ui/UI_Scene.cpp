/*
 * Caches the canvas and scaler of the screen's own object and sets them up for camera drawing at
 * the shared reference resolution.
 */
#include "ui/UI_Scene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "frame/managers/ScreenManager.h"

bool UI_Scene::Initialize() {
    if (!UI::Initialize()) return false;
    _canvas = GetGameObject()->GetComponent<eng::Canvas>();
    _scaler = GetGameObject()->GetComponent<eng::CanvasScaler>();
    SetCanvas();
    return true;
}

void UI_Scene::SetCanvas() {
    // Either component may be absent; its half of the setup is then skipped.
    if (_canvas) {
        ScreenManager::DrawOnScreenCamera(*_canvas);
        _canvas->SetOverrideSorting(true);
    }
    if (_scaler) {
        _scaler->SetScaleMode(eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        _scaler->SetReferenceResolution(ScreenManager::ReferenceResolution());
    }
}
