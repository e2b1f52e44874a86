#pragma once
/// Throttles repeated actions by id (a minimum real-time gap between accepted calls) and guards actions in
/// progress (an id is refused until the completion of its acquisition has run).
#include <functional>
#include <string>
#include <utility>

namespace uimodule {

class InputControlUtility {
public:
    static constexpr float DEFAULT_INTERVAL = 0.3f;

    /// True and the time taken when at least `interval` seconds of real time have passed since the id's last
    /// accepted call (always for its first call); refused calls do not move the window.
    static bool Throttle(const std::string& actionId, float interval = DEFAULT_INTERVAL);
    /// Whether Throttle would accept now, without taking the time.
    static bool WouldAccept(const std::string& actionId, float interval = DEFAULT_INTERVAL);
    /// (true, complete) when the id was free: it stays taken until that `complete` runs. (false, none) while
    /// taken. A `complete` releases only its own acquisition, so running it again after another caller took
    /// the id does nothing.
    static std::pair<bool, std::function<void()>> Debounce(const std::string& actionId);
    /// Forgets every throttle time and every taken id.
    static void Reset();
};

} // namespace uimodule
