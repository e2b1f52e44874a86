#pragma once
/// A button that switches to another scene behind the transition overlay: the board's way to decoration
/// and back.
#include <string>

#include "ui/UI_Button.h"

class UI_SceneButton : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_SceneButton";
    static constexpr const char* HOME_TRIGGER = "home_button";

    bool Initialize() override;
    /// Leaving the board names this button's object as the leave trigger; arriving on the board through a
    /// button to "GameScene" sets the enter trigger "home_button".
    void OnClickHome();

    /// The scene to switch to, set on the placed object.
    std::string sceneName;
};
