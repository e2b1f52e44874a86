// The awaitable side of tween handles: bridges a tween's end to the task module's completion sources.
#include "engine/async/Awaitable.h"
#include "engine/async/CompletionSource.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"

namespace eng {

Task<bool> TweenRef::ToTask(CancellationToken token) const {
    CompletionSource<bool> source;
    Tween* t = Resolve();
    if (!t) {
        source.TrySetResult(false);
        return Awaitable<bool>(source, token).AsTask();
    }
    const uint64_t listener =
        t->AddEndListener([source](bool completed) mutable { source.TrySetResult(completed); });
    // On cancellation the listener goes first, so the kill does not report "killed" before the cancel lands.
    const TweenRef self = *this;
    return Awaitable<bool>(source, token,
                           [self, listener] {
                               if (Tween* tween = self.Resolve()) {
                                   tween->RemoveEndListener(listener);
                                   self.Kill();
                               }
                           })
        .AsTask();
}

} // namespace eng
