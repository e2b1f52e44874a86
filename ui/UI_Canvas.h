#pragma once
/// Holds a sub-canvas of a screen, so its layout rectangle is taken from its first child.
#include "ui/UI.h"

namespace eng {
class Canvas;
class CanvasScaler;
} // namespace eng

class UI_Canvas : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Canvas";

    bool Initialize() override;
    eng::Canvas* GetCanvas() const { return _canvas; }
    eng::CanvasScaler* Scaler() const { return _scaler; }

private:
    eng::Canvas* _canvas = nullptr;
    eng::CanvasScaler* _scaler = nullptr;
};
