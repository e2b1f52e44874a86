/*
 * Counts each show, takes the next scripted step and queues the one callback it names after the
 * step's delay, or none for Never.
 */
#include "sdk/AdPresenter.h"

namespace sdk {

ScriptedAdPresenter::ScriptedAdPresenter(eng::MainThreadQueue& queue) : _delivery(queue) {}

void ScriptedAdPresenter::Show(std::function<void()> onWatched, std::function<void()> onSkipped) {
    ++_shows;
    Step step = _script.Take();
    if (step.outcome == Outcome::Never) return;
    _delivery.After(step.delay,
                    step.outcome == Outcome::Watched ? std::move(onWatched) : std::move(onSkipped));
}

} // namespace sdk
