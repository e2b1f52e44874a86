#pragma once
/// Guarded tween helpers for the module's users: sequences that replace an older one, animate-and-await with
/// cancellation, and safe kills. The transitions do not use them.
#include <functional>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/tween/TweenHandle.h"

namespace eng {
class Component;
class RectTransform;
} // namespace eng

namespace uimodule {

class TweenExtensions {
public:
    using Setup = std::function<void(const eng::SequenceHandle&)>;

    /// Kills `oldSequence` (without completing) when it is alive and returns a new sequence, linked to the
    /// context's object when there is one.
    static eng::SequenceHandle CreateSafeSequence(eng::Component* context,
                                                  const eng::SequenceHandle& oldSequence);
    /// On an active rect: kills its tweens, builds a sequence linked to it with `setupAnimation` and runs
    /// `onComplete` once when it completes (a throwing `onComplete` is logged). On a missing or inactive
    /// rect: runs `onComplete` at once and returns a dead handle.
    static eng::SequenceHandle AnimateSafely(eng::RectTransform* rect, Setup setupAnimation,
                                             std::function<void()> onComplete = {});
    /// As AnimateSafely, awaited: true when the sequence completes, false when it is killed, when the token
    /// is cancelled (which kills it), or when the rect is missing or inactive.
    static eng::Task<bool> AnimateSafelyAsync(eng::RectTransform* rect, Setup setupAnimation,
                                              eng::CancellationToken cancellationToken = {});
    /// Completes (jumping to the end values) or kills a live tween; a dead one is left alone.
    static void SafeKill(const eng::TweenRef& tween, bool complete = false);
    /// True when the tween completes; false when it is dead or killed, or when the token is cancelled (which
    /// kills it).
    static eng::Task<bool> ExecuteAndWaitAsync(eng::TweenRef tween,
                                               eng::CancellationToken cancellationToken = {});
};

} // namespace uimodule
