#pragma once
/// The advertising-id stand-in: a lookup on a worker thread giving "" (as off the phone) or a configured
/// fake.
#include "engine/async/WorkerPool.h"
#include "engine/base/LifetimeToken.h"
#include "sdk/AdvertisingId.h"
#include "sdk/CallRecorder.h"
#include "sdk/Delivery.h"
#include "sdk/Script.h"

#include <cstdint>
#include <memory>

namespace sdk {

/// The answer comes back through the main-thread queue, after the script's delay counted from the worker's
/// return. The id never reaches logs or records. Main thread only, apart from the worker's lookup.
class AdvertisingIdStandIn final : public IAdvertisingId {
public:
    struct FetchOutcome {
        enum class Kind : uint8_t { Answer, Fail, Never };
        Kind kind = Kind::Answer;
        std::string failure = "advertising id service unavailable";
        Delay delay;
    };

    /// `workers` runs the lookups (null: a one-thread pool of its own, made on first use).
    explicit AdvertisingIdStandIn(eng::WorkerPool* workers = nullptr,
                                  eng::MainThreadQueue& queue = eng::MainThreadQueue::Default());
    ~AdvertisingIdStandIn() override;

    void Fetch(std::function<void(const eng::Result<std::string>&)> done) override;

    /// The id lookups find ("" unless set).
    void SetFakeId(std::string id) { _fakeId = std::move(id); }
    OutcomeQueue<FetchOutcome>& FetchScript() { return _fetchScript; }
    void ThrowOnNextCall(std::string message = "scripted failure") { _throw.Arm(std::move(message)); }
    const CallRecorder& Recorder() const { return _recorder; }
    /// Blocks until the lookups started so far have returned from the worker (tests).
    void WaitForWorkers() { Workers().WaitIdle(); }

private:
    eng::WorkerPool& Workers();

    eng::MainThreadQueue& _queue;
    eng::WorkerPool* _workers;
    std::unique_ptr<eng::WorkerPool> _ownWorkers;
    Delivery _delivery;
    CallRecorder _recorder{"[AdvertisingId]"};
    ThrowSwitch _throw;
    OutcomeQueue<FetchOutcome> _fetchScript;
    std::string _fakeId;
    eng::LifetimeToken _life;
};

} // namespace sdk
