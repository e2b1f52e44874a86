#pragma once
/// Marks a canvas as taking pointer hits: graphics whose nearest canvas has no enabled raycaster are never
/// hit.
#include "engine/core/Component.h"

namespace eng {

class GraphicRaycaster final : public Component {
protected:
    bool WantsUpdate() const override { return false; }
};

} // namespace eng
