#pragma once
/// The step plumbing the board and the decoration tutorial share: a step is done once its flag (the
/// tutorial's key prefix and the step's key) is set in SimplePrefs, the next step is the first one not done
/// whose condition holds, a numbered step reports its completion, and what a tutorial hands out ends with it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Cancellation.h"

/// One step of a scene tutorial: its key, when it may run and what it shows.
template <class Tutorial> struct TutorialStep {
    const char* key;
    std::function<bool()> condition;
    std::function<void(Tutorial&)> action;
};

namespace TutorialProgress {

/// Step keys to numbers: a step's analytics number, or the level it waits for.
using KeyNumbers = std::map<std::string, int, std::less<>>;

/// The step's flag (prefix + key in SimplePrefs); false while the record is not loaded.
bool IsCompleted(std::string_view prefix, std::string_view key);
/// Dropped while the record is not loaded.
void SetCompleted(std::string_view prefix, std::string_view key);
bool IsLevelReached(uint32_t level);
/// Sets the flag of a finished intro step and reports the step to analytics when it has a number.
void Complete(std::string_view prefix, const std::string& key, const KeyNumbers& stepNumbers);

/// The first step not done whose condition holds; null when every step is done or waits.
template <class Step> const Step* FirstPending(const std::vector<Step>& steps, std::string_view prefix) {
    for (const Step& step : steps)
        if (!IsCompleted(prefix, step.key) && step.condition()) return &step;
    return nullptr;
}

/// The keys whose level condition is exactly this level, in step order.
template <class Step>
std::vector<std::string> KeysByLevel(const std::vector<Step>& steps, const KeyNumbers& levels,
                                     uint32_t level) {
    std::vector<std::string> keys;
    for (const Step& step : steps) {
        auto it = levels.find(step.key);
        if (it != levels.end() && uint32_t(it->second) == level) keys.emplace_back(step.key);
    }
    return keys;
}

} // namespace TutorialProgress

/// Keeps the callbacks and routines a tutorial hands out from outliving it: spotlights and popups may hold
/// them longer.
class TutorialLifetime {
public:
    /// The call runs only while the tutorial lives.
    std::function<void()> Guarded(std::function<void()> call) const;
    /// Cancelled when the tutorial ends.
    eng::CancellationToken Token() const { return _routines.Token(); }
    /// Ends the guarded calls and cancels the routines; false when it had ended before.
    bool End();

private:
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    eng::CancellationSource _routines;
};
