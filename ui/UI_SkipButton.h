#pragma once
/// The loading overlay's skip button: moved onto the overlay layer "UI_Overlay" when armed.
#include "ui/UI_Button.h"

#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

class UI_SkipButton : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_SkipButton";
    static constexpr const char* OVERLAY = "UI_Overlay";
    /// Where the button sits on the overlay: its top-right corner, inset.
    static constexpr eng::Vec2 OVERLAY_POSITION{-30, -100};

    /// Its own rectangle is its layout rectangle, canvas or not.
    bool IsCanvas() const override { return false; }
    bool Initialize() override;
    /// Re-parents the button under the overlay layer, keeping its world placement, at scale 1.
    void Set();

private:
    eng::WeakRef<eng::GameObject> _overlayUI;
};
