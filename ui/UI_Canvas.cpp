/*
 * Caches the canvas and scaler of its own object during setup; either may be null afterwards.
 */
#include "ui/UI_Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

bool UI_Canvas::Initialize() {
    if (!UI::Initialize()) return false;
    _canvas = GetGameObject()->GetComponent<eng::Canvas>();
    _scaler = GetGameObject()->GetComponent<eng::CanvasScaler>();
    return true;
}
