/*
 * Answers an id request with a preset id or a scripted failure, by way of a worker pool. The
 * worker fills a shared result, and the reply that follows records how it went and hands it to the
 * caller.
 */
#include "sdk/AdvertisingIdStandIn.h"

namespace sdk {

AdvertisingIdStandIn::AdvertisingIdStandIn(eng::WorkerPool* workers, eng::MainThreadQueue& queue)
    : _queue(queue), _workers(workers), _delivery(queue) {}

AdvertisingIdStandIn::~AdvertisingIdStandIn() = default;

// Uses the pool given at construction, or makes its own on the first fetch and keeps it for later
// ones.
eng::WorkerPool& AdvertisingIdStandIn::Workers() {
    if (!_workers) {
        _ownWorkers = std::make_unique<eng::WorkerPool>(1, _queue);
        _workers = _ownWorkers.get();
    }
    return *_workers;
}

void AdvertisingIdStandIn::Fetch(std::function<void(const eng::Result<std::string>&)> done) {
    _throw.Check("Fetch");
    _recorder.Record("fetch");
    FetchOutcome outcome = _fetchScript.Take();
    auto result = std::make_shared<eng::Result<std::string>>(std::string());
    eng::LifetimeToken::Watch life = _life.GetWatch();
    Workers().Run(
        [outcome, fake = _fakeId, result] {
            if (outcome.kind == FetchOutcome::Kind::Fail)
                *result = eng::Fail(outcome.failure);
            else
                *result = fake;
        },
        [this, life, outcome, result, done = std::move(done)] {
            // Never still runs the worker and drops the answer here; life is checked first because
            // the reply may come after this object is gone.
            if (!life || outcome.kind == FetchOutcome::Kind::Never) return;
            auto finish = [this, result, done] {
                if (result->Ok())
                    _recorder.Record("fetched", {}, {{"found", !result->Value().empty()}});
                else
                    _recorder.Record("fetch_failed", {}, {{"error", result->ErrorText()}});
                if (done) done(*result);
            };
            // The worker's answer already arrived on a later frame; the delay's first frame is that one.
            if (outcome.delay.frames <= 1 && outcome.delay.seconds <= 0)
                finish();
            else
                _delivery.After(Delay{outcome.delay.frames - 1, outcome.delay.seconds}, finish);
        });
}

} // namespace sdk
