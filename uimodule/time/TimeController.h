#pragma once
/// The module's global tick source: per-frame, one-second, ten-second and named custom ticks that stop while
/// paused, and a once-a-second tick of real time. Events and the running flag are static, so any code
/// subscribes without holding the component; one component per scene drives them.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace uimodule {

class TimeController final : public eng::Component {
public:
    static constexpr std::string_view TYPE_NAME = "TimeController";

    /// A named interval counted in whole seconds on the one-second tick.
    struct CustomSecondEvent {
        /// Never below 1.
        float CustomInterval = 1;
        float CustomSeconds = 0;
        std::function<void()> OnTick;
    };

    /// Per frame with the scaled delta, while running.
    static inline eng::Event<float> OnUpdate;
    static inline eng::Event<> OnSecondUpdate;
    static inline eng::Event<> OnTenSecondUpdate;
    /// Once per second of real time with the period (1), paused or not.
    static inline eng::Event<float> OnUpdateAsync;
    static inline eng::Event<> OnSecondUpdateAsync;
    static inline eng::Event<> OnResume;
    static inline eng::Event<> OnPause;

    static bool IsRunning() { return _isRunning; }
    /// Registers a named interval (below 1 s counts as 1 s); a name already registered keeps what it has.
    static void SetCustomInterval(const std::string& timeName, float interval,
                                  std::function<void()> onTick = {});
    static void RemoveCustomInterval(const std::string& timeName);
    static void ClearAllCustomIntervals();
    static bool HasCustomInterval(const std::string& timeName);
    /// Turn the running flag off and on; they do not nest.
    static void PauseAllUpdates();
    static void ResumeAllUpdates();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    using Entry = std::pair<std::string, std::shared_ptr<CustomSecondEvent>>;

    static eng::Task<> StartAsyncUpdate(eng::CancellationToken token, float period);
    static eng::Task<> StartAsyncSecondUpdate(eng::CancellationToken token);
    void StopAsyncUpdate();
    void UpdateTimers(float deltaTime);
    void UpdateCustomTimers(float seconds);

    eng::CancellationSource _cancellationTokenSource;
    float _updateAsyncDeltaTime = 1;
    float _secondTimer = 0;
    float _tenSecondTimer = 0;
    static inline bool _isRunning = true;
    /// In registration order.
    static inline std::vector<Entry> CustomSecondDict;
    /// Refilled every second with the intervals of that moment (not reallocated).
    std::vector<std::shared_ptr<CustomSecondEvent>> _tempTimersList;
};

} // namespace uimodule
