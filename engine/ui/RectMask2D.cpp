/*
 * Ensures the mask's object has a RectTransform to clip by.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void RectMask2D::Awake() {
    GetGameObject()->GetOrAddComponent<RectTransform>();
}

} // namespace eng
