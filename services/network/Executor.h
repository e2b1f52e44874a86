#pragma once
/// Runs actions after a delay in game time on a runner object kept for the whole process.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

/// One delayed action; cancelling it through the executor stops it if it has not run yet.
class DelayedExecution {
public:
    bool IsFinished() const { return _finished; }

private:
    friend class Executor;
    eng::CancellationSource _stop;
    bool _finished = false;
};

using DelayHandle = std::shared_ptr<DelayedExecution>;

/// The component of "[MONETIZATION EXECUTOR]"; its delayed actions stop with it.
class ExecuteRunner final : public eng::Component {
public:
    eng::CancellationToken Lifetime() const { return _lifetime.Token(); }

protected:
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    eng::CancellationSource _lifetime;
};

/// Main thread.
class Executor {
public:
    static constexpr const char* OBJECT_NAME = "[MONETIZATION EXECUTOR]";

    /// Once: creates the runner object, kept across scene loads.
    static void Initialize();
    /// Runs `process` once after `delaySeconds` of game time (at least one frame); an exception it throws is
    /// dropped. No process gives no handle. Initializes the executor when needed.
    static DelayHandle CallDelayExecute(float delaySeconds, std::function<void()> process);
    /// Stops that action if it has not run; an unknown or missing handle does nothing.
    static void CancelDelayExecute(const DelayHandle& handle);
    static void CancelAllDelayExecute();

    static bool IsInitialized() { return _isInitialized; }
    /// Actions started and neither run nor cancelled yet.
    static size_t ActiveCount() { return _activeRoutines.size(); }

    /// Destroys the runner and forgets every action (tests).
    static void ResetForTests();

private:
    friend class ExecuteRunner;
    static void OnRunnerDestroyed(ExecuteRunner* runner);
    static void Forget(const DelayedExecution* execution);

    static inline eng::WeakRef<ExecuteRunner> _executeRunner;
    static inline std::vector<DelayHandle> _activeRoutines;
    static inline bool _isInitialized = false;
};
