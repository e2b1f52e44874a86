#pragma once
/// A button without the press animation: it keeps the engine button's own tint, and can stay silent.
#include "ui/UI_Button.h"

class UI_NoPressButton : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_NoPressButton";

    bool Transition() const override { return false; }
    void OnButtonEffect() override;

    /// Set on the template: true silences the click effect.
    bool noSFX = false;
};
