/*
 * Answers from the device's flag without waiting; cancellation also gives false, so callers must
 * test the token themselves.
 */
#include "services/network/ReachabilityAccessValidator.h"

#include "engine/net/NetProbes.h"

eng::Task<bool> ReachabilityAccessValidator::ValidateAccessAsync(eng::CancellationToken cancellationToken) {
    co_return !cancellationToken.IsCancellationRequested() &&
        eng::NetProbes::Reachability()->Current() != eng::NetworkReachability::NotReachable;
}
