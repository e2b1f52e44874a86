#pragma once
/// One kind of reachability check, answering true (reachable) or false.
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"

/// Validators never fail: unreachable targets, errors, time-outs and cancellation all answer false. One
/// instance may serve several checks at once.
class INetworkAccessValidator {
public:
    virtual ~INetworkAccessValidator() = default;
    virtual eng::Task<bool> ValidateAccessAsync(eng::CancellationToken cancellationToken = {}) = 0;
    /// False when the device cannot run this kind of check at all (not a sign of a missing network): the
    /// checker then leaves it out.
    virtual bool IsAvailable() const { return true; }
};
