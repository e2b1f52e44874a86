#include "uimodule/tween/transitions/None.h"

#include "engine/core/Transform.h"

namespace uimodule {

void None::ApplyStartState(eng::RectTransform& rect) {
    rect.GetTransform().SetLocalScale({1, 1, 1});
}

// No steps: the empty sequence completes at the tweens' next update.
void None::AddOpenSteps(const eng::SequenceHandle&, eng::RectTransform& rect, eng::CanvasGroup& group) {
    group.SetAlpha(1);
    rect.GetTransform().SetLocalScale({1, 1, 1});
}

void None::AddCloseSteps(const eng::SequenceHandle&, eng::RectTransform&, eng::CanvasGroup& group) {
    group.SetAlpha(0);
}

} // namespace uimodule
