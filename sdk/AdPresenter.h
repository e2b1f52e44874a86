#pragma once
/// Puts a full-screen ad in front of the player and reports how it ended; a scripted presenter for tests.
#include "sdk/Delay.h"
#include "sdk/Delivery.h"
#include "sdk/Script.h"

#include <cstdint>
#include <functional>

namespace sdk {

/// Exactly one of the callbacks follows, later, on the main thread: onWatched when the player closed the ad
/// after it ran to the end, onSkipped when they left it before.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    virtual void Show(std::function<void()> onWatched, std::function<void()> onSkipped) = 0;
};

/// Headless and test runs: each show takes the next scripted step (watched after one frame by default).
class ScriptedAdPresenter final : public IAdPresenter {
public:
    enum class Outcome : uint8_t { Watched, Skipped, Never };
    struct Step {
        Outcome outcome = Outcome::Watched;
        Delay delay;
    };

    explicit ScriptedAdPresenter(eng::MainThreadQueue& queue = eng::MainThreadQueue::Default());

    void Show(std::function<void()> onWatched, std::function<void()> onSkipped) override;

    OutcomeQueue<Step>& Script() { return _script; }
    int ShowCount() const { return _shows; }

private:
    Delivery _delivery;
    OutcomeQueue<Step> _script;
    int _shows = 0;
};

} // namespace sdk
