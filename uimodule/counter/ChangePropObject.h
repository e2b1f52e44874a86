#pragma once
/// A text's companion that shows a whole number and, when it changes, counts the shown number from the old
/// value to the new one over a short time with an ease-out, rewriting the text only when the shown number
/// changes. A new value during a count takes over from the number shown at that moment. Values that come
/// before the preference store has started are kept, and the latest one is shown once it has.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Component.h"

namespace eng {
class Text;
}

namespace uimodule {

class ChangePropObject final : public eng::Component {
public:
    static constexpr std::string_view TYPE_NAME = "ChangePropObject";

    /// Seconds of game time a count takes.
    float tweenDuration = 1;
    /// A count runs only when the smaller of the change and this value is above 1.
    int tweenSteps = 30;

    /// Shows the value, counting to it when a count applies; the count runs on the frame loop.
    void UpdateValue(int64_t value);
    int64_t DisplayValue() const { return _currentDisplayValue; }

    static float EaseOutCubic(float t);

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    eng::Task<> UpdateValueAsync(int64_t score);
    void CancelTween();
    eng::Task<> TweenValueAsync(int64_t startValue, int64_t endValue, eng::CancellationToken token);
    void Show(int64_t value);

    eng::WeakRef<eng::Text> _currentValueText;
    int64_t _currentDisplayValue = 0;
    std::unique_ptr<eng::CancellationSource> _tweenCts;
    /// The latest value asked for while the preference store had not started.
    int64_t _pendingValue = 0;
    bool _waitingForStore = false;
    eng::CancellationSource _life;
};

} // namespace uimodule
