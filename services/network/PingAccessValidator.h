#pragma once
/// Pings the configured hosts, repeating with growing pauses within a time budget.
#include <memory>
#include <string>
#include <vector>

#include "services/network/INetworkAccessValidator.h"
#include "services/network/NetworkConfigSO.h"

class PingAccessValidator : public INetworkAccessValidator {
public:
    /// `timeout` in milliseconds: each ping's time-out and the repetition's budget. The pause settings come
    /// from NetworkConfigSO::Instance() as it is now.
    PingAccessValidator(std::vector<std::string> pingHosts, int timeout);

    /// True as soon as one attempt gets a reply from one host; false when the budget or the token ends the
    /// repetition first.
    eng::Task<bool> ValidateAccessAsync(eng::CancellationToken cancellationToken = {}) override;
    /// The system lets the game send echo requests (a raw or a datagram ICMP socket).
    bool IsAvailable() const override;

private:
    static eng::Task<bool> TryAllHosts(std::vector<std::string> hosts, int timeout,
                                       eng::CancellationToken token);
    static eng::Task<bool> TryHost(std::string host, int timeout, eng::CancellationToken token);

    std::vector<std::string> _pingHosts;
    int _timeout;
    std::shared_ptr<const NetworkConfigSO> _config;
};
