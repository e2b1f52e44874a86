#pragma once
/// Posts a stand-in's callbacks to the main-thread queue after a delay; pending ones die with their owner.
#include "engine/base/MainThreadQueue.h"
#include "sdk/Delay.h"

#include <functional>
#include <memory>

namespace sdk {

/// Each callback hops from drain to drain until its delay has passed, then runs in that drain. Callbacks with
/// the same delay run in the order they were scheduled. Destroying the Delivery (or CancelAll) drops every
/// callback not yet run. Main thread only.
class Delivery {
public:
    explicit Delivery(eng::MainThreadQueue& queue = eng::MainThreadQueue::Default());
    ~Delivery();
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    void After(Delay delay, std::function<void()> fn);
    /// On the next drain.
    void Next(std::function<void()> fn) { After(Delay{}, std::move(fn)); }
    /// Callbacks scheduled and not yet run.
    int Pending() const;
    void CancelAll();

private:
    struct State;
    static void Hop(const std::shared_ptr<State>& state, int framesLeft, double deadline,
                    std::function<void()> fn);

    eng::MainThreadQueue& _queue;
    std::shared_ptr<State> _state;
};

} // namespace sdk
