#pragma once
/// A tab of the pass popup: sorts above the menu line while selected and below it otherwise.
#include "ui/UI_Toggle.h"

namespace eng {
class Canvas;
}

class UI_Pass_MenuToggle : public UI_Toggle {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Pass_MenuToggle";

    bool Initialize() override;
    void SetToggleState() override;
    /// Its own canvas three above the popup's when on, one above when off (the menu line is at two).
    void UpdateSortingOrder();

private:
    eng::Canvas* _parentCanvas = nullptr;
    eng::Canvas* _canvas = nullptr;
};
