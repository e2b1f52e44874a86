#pragma once
/// Base of a scene's permanent screen: drawn by the scene camera, scaled to the reference resolution.
#include <optional>

#include "engine/base/Math.h"
#include "ui/UI.h"

namespace eng {
class Canvas;
class CanvasScaler;
} // namespace eng
class UI_TopInfo;

class UI_Scene : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Scene";

    bool Initialize() override;
    /// Camera mode with the screen manager's camera (else the main camera), own sorting, reference scaling;
    /// the concrete screen sets its sort order.
    virtual void SetCanvas();

    /// The screen's top information bar, set by the concrete screen.
    UI_TopInfo* TopHud() const { return _topHud; }
    void SetTopHud(UI_TopInfo* hud) { _topHud = hud; }

    eng::Canvas* GetCanvas() const { return _canvas; }
    /// Where board items granted on this screen fly (world position); none: the screen has no such place
    /// of its own.
    virtual std::optional<eng::Vec3> BoardItemTarget() const { return std::nullopt; }

protected:
    UI_TopInfo* _topHud = nullptr;
    eng::Canvas* _canvas = nullptr;
    eng::CanvasScaler* _scaler = nullptr;
};
