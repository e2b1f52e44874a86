/*
 * Turns a new value into either an immediate text change or a frame-by-frame count. UpdateValue
 * starts a task bound to _life, which waits for the store if needed, then cancels the running
 * count and starts another from _currentDisplayValue. Show alone writes that field and the text,
 * so a count that is cut off leaves the right starting point for the next.
 */
#include "uimodule/counter/ChangePropObject.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "uimodule/UiModuleServices.h"

namespace uimodule {

float ChangePropObject::EaseOutCubic(float t) {
    const float u = 1 - t;
    return 1 - u * u * u;
}

void ChangePropObject::Awake() {
    _currentValueText = GetComponent<eng::Text>();
}

void ChangePropObject::OnDestroy() {
    _life.Cancel();
    CancelTween();
}

void ChangePropObject::UpdateValue(int64_t value) {
    eng::Task<> run = UpdateValueAsync(value);
    run.StopOn(_life.Token());
    run.Forget("[ChangePropObject] count");
}

void ChangePropObject::Show(int64_t value) {
    _currentDisplayValue = value;
    if (eng::Text* text = _currentValueText.Get()) text->SetText(fmt::format("{}", value));
}

void ChangePropObject::CancelTween() {
    if (!_tweenCts) return;
    if (!_tweenCts->IsCancellationRequested()) _tweenCts->Cancel();
    _tweenCts.reset();
}

eng::Task<> ChangePropObject::UpdateValueAsync(int64_t score) {
    if (!UiModuleServices::StoreReady()) {
        _pendingValue = score;
        // One call waits on behalf of the rest; later calls only overwrite _pendingValue, which
        // the waiter reads when it resumes.
        if (_waitingForStore) co_return;
        _waitingForStore = true;
        co_await eng::WaitUntil([] { return UiModuleServices::StoreReady(); }, _life.Token());
        _waitingForStore = false;
        score = _pendingValue;
    }
    CancelTween();
    _tweenCts = std::make_unique<eng::CancellationSource>();
    const eng::CancellationToken token = _tweenCts->Token();
    const int64_t start = _currentDisplayValue;
    // A display at 0, as before the first value, jumps straight to the new value instead of
    // counting.
    if (start == 0 || start == score) {
        Show(score);
        co_return;
    }
    try {
        eng::Task<> count = TweenValueAsync(start, score, token);
        count.StopOn(_life.Token());
        co_await count;
    } catch (const eng::OperationCanceledException&) {
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Tween error: ") + e.what());
        Show(score);
    }
}

eng::Task<> ChangePropObject::TweenValueAsync(int64_t startValue, int64_t endValue,
                                              eng::CancellationToken token) {
    const int64_t difference = endValue - startValue;
    const int64_t magnitude = difference < 0 ? -difference : difference;
    // With 30 steps a change of 1 is shown at once, while a change of 2 counts.
    if (std::min<int64_t>(magnitude, tweenSteps) <= 1) {
        Show(endValue);
        co_return;
    }
    const double startTime = eng::Time::TimeSinceStart();
    double elapsed = 0;
    while (elapsed < double(tweenDuration)) {
        if (token.IsCancellationRequested()) throw eng::OperationCanceledException();
        elapsed = eng::Time::TimeSinceStart() - startTime;
        const float p = std::clamp(float(elapsed / double(tweenDuration)), 0.0f, 1.0f);
        const float e = EaseOutCubic(p);
        // Single precision, to the nearest whole number with halves to the even neighbour, in 32 bits.
        const float offset = std::nearbyint(e * float(difference));
        // float(INT32_MAX) rounds up to 2147483648, so >= keeps values the cast cannot hold away
        // from it.
        const int32_t step = offset >= float(INT32_MAX)   ? INT32_MAX
                             : offset <= float(INT32_MIN) ? INT32_MIN
                                                          : int32_t(offset);
        // Halfway in time from 100 to 200 the eased progress is 0.875, the offset 87.5 rounds to
        // 88, and 188 is shown.
        const int64_t v = startValue + step;
        if (v != _currentDisplayValue) Show(v);
        co_await eng::NextFrame(token);
    }
    // Lands exactly on the end value whatever rounding or the 32-bit limit did to the last step; a
    // zero duration comes straight here.
    Show(endValue);
}

} // namespace uimodule
