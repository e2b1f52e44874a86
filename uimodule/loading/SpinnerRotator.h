#pragma once
/// Turns its object clockwise about the screen's axis at a steady speed (the loading spinner).
#include "engine/core/Component.h"

namespace uimodule {

class SpinnerRotator final : public eng::Component {
public:
    static constexpr std::string_view TYPE_NAME = "SpinnerRotator";

    /// Degrees per second of game time.
    float rotationSpeed = 300;

protected:
    void Update() override;
};

} // namespace uimodule
