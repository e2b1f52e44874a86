#pragma once
/// Sends HTTP HEAD requests to the configured pages, repeating with growing pauses within a time budget.
#include <memory>
#include <string>
#include <vector>

#include "services/network/INetworkAccessValidator.h"
#include "services/network/NetworkConfigSO.h"

class HttpAccessValidator : public INetworkAccessValidator {
public:
    /// `timeout` in seconds: each request's time-out (rounded up to whole seconds) and the repetition's
    /// budget. The pause settings come from NetworkConfigSO::Instance() as it is now.
    HttpAccessValidator(std::vector<std::string> httpUrls, float timeout);

    /// True as soon as one attempt finds one page answering with success (an HTTP error status does not
    /// count); false when the budget or the token ends the repetition first.
    eng::Task<bool> ValidateAccessAsync(eng::CancellationToken cancellationToken = {}) override;

private:
    /// One attempt: the pages in order until one answers.
    static eng::Task<bool> TryAllPages(std::vector<std::string> urls, float timeout,
                                       eng::CancellationToken token);
    static eng::Task<bool> TryPage(std::string url, float timeout, eng::CancellationToken token);

    std::vector<std::string> _httpUrls;
    float _timeout;
    std::shared_ptr<const NetworkConfigSO> _config;
};
