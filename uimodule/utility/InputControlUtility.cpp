/*
 * Two process-wide maps keyed by action id hold the state: the time of the last accepted call, and
 * the acquisition number of each action in progress. Throttling and debouncing do not affect each
 * other, even for the same id.
 */
#include "uimodule/utility/InputControlUtility.h"

#include <cstdint>
#include <unordered_map>

#include "engine/base/Clock.h"

namespace uimodule {
namespace {

std::unordered_map<std::string, double>& LastActionTimes() {
    static std::unordered_map<std::string, double> times;
    return times;
}

/// Each taken id with the number of its acquisition.
std::unordered_map<std::string, uint64_t>& ActiveActions() {
    static std::unordered_map<std::string, uint64_t> active;
    return active;
}

uint64_t& LastAcquisition() {
    static uint64_t last = 0;
    return last;
}

} // namespace

bool InputControlUtility::WouldAccept(const std::string& actionId, float interval) {
    auto it = LastActionTimes().find(actionId);
    // With an interval of 0.3 and a call accepted at 10.0, a call at 10.2 is refused and one at
    // 10.4 is accepted.
    return it == LastActionTimes().end() ||
           eng::MonotonicClock::NowSeconds() - it->second >= double(interval);
}

bool InputControlUtility::Throttle(const std::string& actionId, float interval) {
    if (!WouldAccept(actionId, interval)) return false;
    LastActionTimes()[actionId] = eng::MonotonicClock::NowSeconds();
    return true;
}

std::pair<bool, std::function<void()>> InputControlUtility::Debounce(const std::string& actionId) {
    // The number is used up even when the id turns out to be taken; only its uniqueness matters.
    const uint64_t acquisition = ++LastAcquisition();
    if (!ActiveActions().try_emplace(actionId, acquisition).second) return {false, nullptr};
    return {true, [actionId, acquisition] {
                auto it = ActiveActions().find(actionId);
                if (it != ActiveActions().end() && it->second == acquisition) ActiveActions().erase(it);
            }};
}

void InputControlUtility::Reset() {
    // The acquisition counter keeps running, so a completion handed out before the reset cannot
    // match an id taken after it.
    LastActionTimes().clear();
    ActiveActions().clear();
}

} // namespace uimodule
