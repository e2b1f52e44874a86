#pragma once
/// Consults the device's own reachability flag.
#include "services/network/INetworkAccessValidator.h"

class ReachabilityAccessValidator : public INetworkAccessValidator {
public:
    /// Already complete: true when the token is not cancelled and the device reaches a network through
    /// carrier data or a local area network.
    eng::Task<bool> ValidateAccessAsync(eng::CancellationToken cancellationToken = {}) override;
};
