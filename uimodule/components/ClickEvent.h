#pragma once
/// What a button does when pressed: listeners set up where the button is placed, which stay, and listeners
/// added at run time, which the button may drop again.
#include <functional>
#include <vector>

namespace uimodule {

class ClickEvent {
public:
    using Listener = std::function<void()>;

    /// A listener that belongs to the button's set-up.
    void AddPersistentListener(Listener listener) { _persistent.push_back(std::move(listener)); }
    void AddListener(Listener listener) { _runtime.push_back(std::move(listener)); }
    /// Drops the listeners added at run time.
    void RemoveAllListeners() { _runtime.clear(); }
    /// The set-up's listeners first, then the run-time ones, each as it was when the call began.
    void Invoke() const {
        const auto persistent = _persistent;
        const auto runtime = _runtime;
        for (const auto& l : persistent)
            if (l) l();
        for (const auto& l : runtime)
            if (l) l();
    }
    size_t Count() const { return _persistent.size() + _runtime.size(); }

private:
    std::vector<Listener> _persistent;
    std::vector<Listener> _runtime;
};

} // namespace uimodule
