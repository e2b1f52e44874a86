/*
 * Drives two kinds of ticks. Update adds the frame's delta to second and ten-second timers while
 * the running flag is set, and the one-second tick in turn advances the named intervals. Two
 * coroutines started by Start tick in real time and ignore the flag; cancelling the token in
 * OnDestroy ends them. The intervals are static, yet destroying the component clears them for
 * everyone.
 */
#include "uimodule/time/TimeController.h"

#include <algorithm>

#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"

namespace uimodule {

void TimeController::SetCustomInterval(const std::string& timeName, float interval,
                                       std::function<void()> onTick) {
    if (HasCustomInterval(timeName)) return;
    auto event = std::make_shared<CustomSecondEvent>();
    event->CustomInterval = interval < 1 ? 1 : interval;
    event->OnTick = std::move(onTick);
    CustomSecondDict.emplace_back(timeName, std::move(event));
}

void TimeController::RemoveCustomInterval(const std::string& timeName) {
    std::erase_if(CustomSecondDict, [&](const Entry& e) { return e.first == timeName; });
}

void TimeController::ClearAllCustomIntervals() {
    CustomSecondDict.clear();
}

bool TimeController::HasCustomInterval(const std::string& timeName) {
    return std::any_of(CustomSecondDict.begin(), CustomSecondDict.end(),
                       [&](const Entry& e) { return e.first == timeName; });
}

void TimeController::PauseAllUpdates() {
    // The flag changes before the event is raised, so handlers that ask IsRunning see false.
    _isRunning = false;
    OnPause.Raise();
    eng::Log::Info("PAUSE");
}

void TimeController::ResumeAllUpdates() {
    _isRunning = true;
    OnResume.Raise();
    eng::Log::Info("RESUME");
}

void TimeController::Start() {
    // A tick source placed after an earlier one was destroyed starts running again, so ticks do not stop
    // for good at the first scene change.
    _isRunning = true;
    StartAsyncUpdate(_cancellationTokenSource.Token(), _updateAsyncDeltaTime)
        .Forget("[TimeController] ticks");
    StartAsyncSecondUpdate(_cancellationTokenSource.Token()).Forget("[TimeController] second ticks");
}

void TimeController::Update() {
    if (!_isRunning) return;
    const float d = eng::Time::DeltaTime();
    OnUpdate.Raise(d);
    UpdateTimers(d);
}

void TimeController::UpdateTimers(float deltaTime) {
    // The remainder is carried over: 0.99 plus 0.02 ticks and leaves 0.01. At most one tick is
    // raised per frame, so a frame of 3.5 s ticks once, leaves 2.5 and catches up over the next
    // frames.
    _secondTimer += deltaTime;
    if (_secondTimer >= 1) {
        OnSecondUpdate.Raise();
        _secondTimer -= 1;
        UpdateCustomTimers(1);
    }
    _tenSecondTimer += deltaTime;
    if (_tenSecondTimer >= 10) {
        OnTenSecondUpdate.Raise();
        _tenSecondTimer -= 10;
    }
}

void TimeController::UpdateCustomTimers(float seconds) {
    if (CustomSecondDict.empty()) return;
    _tempTimersList.clear();
    // Callbacks may add or remove intervals, so the loop walks a copy of shared pointers. One
    // removed by an earlier callback still counts this second.
    for (const Entry& e : CustomSecondDict)
        _tempTimersList.push_back(e.second);
    for (const auto& timer : _tempTimersList) {
        timer->CustomSeconds += seconds;
        if (timer->CustomInterval <= timer->CustomSeconds) {
            if (timer->OnTick) timer->OnTick();
            // Subtracting instead of zeroing keeps fractions: an interval of 2.5 fires at seconds
            // 3, 5, 8 and 10.
            timer->CustomSeconds -= timer->CustomInterval;
        }
    }
    _tempTimersList.clear();
}

// Static, with token and period passed by value, so the coroutine touches no member after the
// component is destroyed. The wait takes no token; a cancelled loop wakes once more and ends
// without raising.
eng::Task<> TimeController::StartAsyncUpdate(eng::CancellationToken token, float period) {
    while (!token.IsCancellationRequested()) {
        OnUpdateAsync.Raise(period);
        co_await eng::DelayRealtime(period);
    }
}

eng::Task<> TimeController::StartAsyncSecondUpdate(eng::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        OnSecondUpdateAsync.Raise();
        co_await eng::DelayRealtime(1);
    }
}

void TimeController::StopAsyncUpdate() {
    _cancellationTokenSource.Cancel();
    _isRunning = false;
}

void TimeController::OnDestroy() {
    ClearAllCustomIntervals();
    StopAsyncUpdate();
}

} // namespace uimodule
