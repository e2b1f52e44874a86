#pragma once
/// The close button of a popup: a click closes the nearest popup above it.
#include "ui/UI_Button.h"

class UI_Popup;

class UI_CloseButton : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_CloseButton";

    bool Initialize() override;
    /// Closes the popup; nothing without one.
    void OnClose();

private:
    UI_Popup* _popup = nullptr;
};
