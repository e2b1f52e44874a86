/*
 * Delays callbacks by reposting them to the main-thread queue, one hop per drain, until both the
 * frame count and the deadline are met. Queued hops hold the shared state only weakly, so
 * replacing or destroying it turns them into no-ops.
 */
#include "sdk/Delivery.h"

#include "engine/base/Clock.h"

#include <algorithm>

namespace sdk {

struct Delivery::State {
    eng::MainThreadQueue* queue = nullptr;
    int pending = 0;
};

Delivery::Delivery(eng::MainThreadQueue& queue) : _queue(queue), _state(std::make_shared<State>()) {
    _state->queue = &_queue;
}

Delivery::~Delivery() = default;

void Delivery::After(Delay delay, std::function<void()> fn) {
    if (!fn) return;
    ++_state->pending;
    // Zero stands for no deadline.
    double deadline = delay.seconds > 0 ? eng::MonotonicClock::NowSeconds() + delay.seconds : 0;
    Hop(_state, std::max(1, delay.frames), deadline, std::move(fn));
}

void Delivery::Hop(const std::shared_ptr<State>& state, int framesLeft, double deadline,
                   std::function<void()> fn) {
    std::weak_ptr<State> weak = state;
    state->queue->Post([weak, framesLeft, deadline, fn = std::move(fn)]() mutable {
        std::shared_ptr<State> alive = weak.lock();
        if (!alive) return;
        // With three frames the hops carry 3, 2 and 1, and the callback runs in the third drain.
        // While only the deadline is open, the count may fall below one without effect.
        if (framesLeft > 1 || (deadline > 0 && eng::MonotonicClock::NowSeconds() < deadline)) {
            Hop(alive, framesLeft - 1, deadline, std::move(fn));
            return;
        }
        // Counted down first, so the running callback no longer counts as pending.
        --alive->pending;
        fn();
    });
}

int Delivery::Pending() const {
    return _state->pending;
}

void Delivery::CancelAll() {
    _state = std::make_shared<State>();
    _state->queue = &_queue;
}

} // namespace sdk
