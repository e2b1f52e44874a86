#pragma once
/// Clips maskable graphics below it to its rectangle; pointers outside the rectangle miss everything below
/// it.
#include "engine/core/Component.h"

namespace eng {

class RectMask2D final : public Component {
protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace eng
