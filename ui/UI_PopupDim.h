#pragma once
/// The dimmed background of a popup: a tap on it closes the popup.
#include "ui/UI_Image.h"

namespace eng {
class EventTrigger;
}
class UI_Popup;

class UI_PopupDim : public UI_Image {
public:
    static constexpr std::string_view TYPE_NAME = "UI_PopupDim";

    bool Initialize() override;
    /// Closes the popup it belongs to; nothing without one.
    void ClosePopup();

private:
    eng::EventTrigger* _trigger = nullptr;
    UI_Popup* _popup = nullptr;
};
