#pragma once
/// Repeats an awaitable operation with growing pauses until it succeeds, its budget ends or it is cancelled.
#include <exception>
#include <functional>
#include <memory>

#include "engine/async/FrameWaits.h"
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "services/network/NetworkConfigSO.h"

class RetryHelper {
public:
    template <class T> using Operation = std::function<eng::Task<T>(eng::CancellationToken)>;

    /// Runs `operation` with the caller's token until it gives a value other than T{} (returned at once).
    /// Between attempts it waits BaseRetryInterval ms, then grows the pause by RetryBackoffMultiplier up to
    /// MaxRetryInterval. The budget of `timeoutSeconds` (monotonic time) is tested before each attempt, so
    /// the first attempt runs whenever the budget is above 0, and an attempt that outlasts it still counts.
    /// Gives T{} when the budget ends or the token is cancelled during a pause. A cancellation raised by the
    /// operation ends the task as cancelled; any other failure counts as T{} (a warning when verbose).
    template <class T>
    static eng::Task<T> RetryWithBackoff(Operation<T> operation, float timeoutSeconds,
                                         std::shared_ptr<const NetworkConfigSO> config,
                                         eng::CancellationToken cancellationToken = {});

    /// The pause after `pauseMs`: the lesser of `maxMs` and pauseMs × multiplier, the product taken in single
    /// precision to the nearest whole millisecond, halves to even (337.5 gives 338, 760.5 gives 760).
    static int GrowPause(int pauseMs, int maxMs, float multiplier);
};

template <class T>
eng::Task<T> RetryHelper::RetryWithBackoff(Operation<T> operation, float timeoutSeconds,
                                           std::shared_ptr<const NetworkConfigSO> config,
                                           eng::CancellationToken cancellationToken) {
    double start = eng::MonotonicClock::NowSeconds();
    int pause = config->BaseRetryInterval();
    while (eng::MonotonicClock::NowSeconds() - start < timeoutSeconds &&
           !cancellationToken.IsCancellationRequested()) {
        try {
            T result = co_await operation(cancellationToken);
            if (!(result == T{})) co_return result;
        } catch (const eng::OperationCanceledException&) {
            throw;
        } catch (const std::exception& e) {
            if (config->IsVerboseLog()) eng::Log::WarningF("[RetryHelper] Operation failed: {}", e.what());
        } catch (...) {
            if (config->IsVerboseLog()) eng::Log::Warning("[RetryHelper] Operation failed: unknown failure");
        }
        try {
            co_await eng::DelayRealtime(pause / 1000.0, cancellationToken);
        } catch (const eng::OperationCanceledException&) {
            continue;
        }
        pause = GrowPause(pause, config->MaxRetryInterval(), config->RetryBackoffMultiplier());
    }
    co_return T{};
}
