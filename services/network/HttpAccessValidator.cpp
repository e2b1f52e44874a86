/*
 * Checks reachability by asking pages for their headers until one succeeds. ValidateAccessAsync
 * hands a single attempt to RetryHelper, which repeats it; an attempt walks the pages in order,
 * and TryPage polls one request until it is done or cancelled.
 */
#include "services/network/HttpAccessValidator.h"

#include <cmath>

#include "engine/async/FrameWaits.h"
#include "engine/net/NetProbes.h"
#include "services/network/RetryHelper.h"

namespace {

constexpr double POLL_SECONDS = 0.05;

} // namespace

HttpAccessValidator::HttpAccessValidator(std::vector<std::string> httpUrls, float timeout)
    : _httpUrls(std::move(httpUrls)), _timeout(timeout), _config(NetworkConfigSO::Instance()) {}

eng::Task<bool> HttpAccessValidator::ValidateAccessAsync(eng::CancellationToken cancellationToken) {
    // The lambda holds its own copies, and TryAllPages takes its arguments by value, so a
    // suspended attempt does not refer to the validator's fields.
    auto attempt = [urls = _httpUrls, timeout = _timeout](eng::CancellationToken token) {
        return TryAllPages(urls, timeout, token);
    };
    return RetryHelper::RetryWithBackoff<bool>(attempt, _timeout, _config, cancellationToken);
}

eng::Task<bool> HttpAccessValidator::TryAllPages(std::vector<std::string> urls, float timeout,
                                                 eng::CancellationToken token) {
    for (const std::string& url : urls)
        if (co_await TryPage(url, timeout, token)) co_return true;
    co_return false;
}

eng::Task<bool> HttpAccessValidator::TryPage(std::string url, float timeout, eng::CancellationToken token) {
    // Rounding up keeps a fraction from shortening the time-out: 2.5 becomes 3, and 0.4 becomes 1
    // rather than 0.
    std::unique_ptr<eng::HttpRequest> request =
        eng::NetProbes::Http()->StartHead(url, int(std::ceil(timeout)));
    if (!request) co_return false;
    while (!request->IsDone()) {
        bool cancelled = token.IsCancellationRequested();
        if (!cancelled) {
            try {
                // Short waits let the token be noticed while the request is still pending. An
                // exception from the wait is treated as cancellation, so the request is aborted
                // and the answer is false instead of an error.
                co_await eng::DelayRealtime(POLL_SECONDS, token);
            } catch (...) {
                cancelled = true;
            }
        }
        if (cancelled) {
            request->Abort();
            co_return false;
        }
    }
    co_return request->Result() == eng::HttpResult::Success;
}
