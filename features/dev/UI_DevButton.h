#pragma once
/// The floating developer button on the scene's overlay layer: opens the developer panel; its second button
/// puts every item the current orders ask for on the board.
#include <string_view>

#include "ui/UI_Button.h"

namespace eng {
class Transform;
}

class UI_DevButton : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_DevButton";
    static constexpr const char* OVERLAY = "UI_Overlay";
    static constexpr eng::Vec2 POSITION{-100, -300};

    bool Initialize() override;
    /// Onto the overlay at its corner place.
    void Set();
    void OnButton();
    void OnOrderButton();

    UI_Button* OrderButton() const { return _orderButton; }

private:
    eng::Transform* _overlayUI = nullptr;
    UI_Button* _orderButton = nullptr;
};
