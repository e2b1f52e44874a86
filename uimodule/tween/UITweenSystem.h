#pragma once
/// The registry of the twelve transitions by type, one shared object each, with one cancellation source per
/// view: play a view's open or close transition, and clean up after a finished close.
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "uimodule/tween/UITweenType.h"

namespace eng {
class RectTransform;
}

namespace uimodule {

class ITweenAction;

class UITweenSystem {
public:
    /// Prepares the view with the transition of `type` and plays its open sequence; true only when the
    /// sequence ran to its end. Cancels a still running open or close of the same view (which yields false).
    static eng::Task<bool> PlayOpenAnimationAsync(eng::RectTransform* viewRect, UITweenType type,
                                                  eng::CancellationToken cancellationToken = {});
    /// Plays the close sequence on the view as it stands (no preparation); true only when it ran to its end.
    static eng::Task<bool> PlayCloseAnimationAsync(eng::RectTransform* viewRect, UITweenType type,
                                                   eng::CancellationToken cancellationToken = {});
    /// Cancels and forgets the view's source; a running transition of the view yields false and plays on.
    static void CleanupAnimation(eng::RectTransform* viewRect);

    /// Whether a source is kept for the view (tests).
    static bool HasActiveAnimation(const eng::RectTransform* viewRect);
    /// The transition registered for a type; an unknown type logs a warning and gives None's.
    static ITweenAction& GetTweenAction(UITweenType type);

private:
    static eng::Task<bool> PlayAsync(eng::RectTransform* viewRect, UITweenType type,
                                     eng::CancellationToken cancellationToken, bool open);
};

} // namespace uimodule
