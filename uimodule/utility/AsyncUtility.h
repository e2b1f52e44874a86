#pragma once
/// One cancellation source per owning component, so that new delayed work for a component cancels the work
/// started before, and a delayed action that runs only while its owner is alive and active.
#include <functional>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"

namespace eng {
class Component;
}

namespace uimodule {

class AsyncUtility {
public:
    /// Cancels and replaces the owner's source and returns the new one's token. The source is cancelled only
    /// by the owner's next call or by CancelAndCleanup, not by the owner's destruction. A missing owner
    /// throws std::invalid_argument naming "owner".
    static eng::CancellationToken GetLinkedToken(eng::Component* owner);
    /// Cancels and forgets the owner's source; nothing for a missing owner or one without a source.
    static void CancelAndCleanup(eng::Component* owner);
    /// Waits `seconds` of game time under the owner's new token, then runs the action if the owner still
    /// exists and its object is active in the hierarchy. A cancelled wait logs "Delayed action for <object>
    /// was cancelled" and ends normally.
    static eng::Task<> DelayedAction(eng::Component* owner, float seconds, std::function<void()> action);

    /// Owners with a source (tests).
    static int SourceCount();
};

} // namespace uimodule
