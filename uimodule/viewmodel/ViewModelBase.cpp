/*
 * Keeps a view model's commands and properties by name for bindings to find, and turns the
 * callback-style ad services into awaitable tasks. Registering a name again replaces what it held.
 */
#include "uimodule/viewmodel/ViewModelBase.h"

#include "engine/async/CompletionSource.h"
#include "uimodule/UiModuleServices.h"

namespace uimodule {

// The map keeps ownership, so the pointer should be used at once and not stored: replacing the
// command may destroy it.
ICommand* ViewModelBase::GetCommand(const std::string& commandName) const {
    auto it = _commands.find(commandName);
    return it == _commands.end() ? nullptr : it->second.get();
}

const ViewModelBase::Property* ViewModelBase::FindProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    return it == _properties.end() ? nullptr : &it->second;
}

void ViewModelBase::RegisterCommand(const std::string& commandName, std::shared_ptr<ICommand> command) {
    _commands[commandName] = std::move(command);
}

void ViewModelBase::RegisterProperty(const std::string& propertyName, std::function<Value()> get,
                                     std::function<void(const Value&)> set) {
    _properties[propertyName] = Property{std::move(get), std::move(set)};
}

void ViewModelBase::RaisePropertyChanged(const std::string& propertyName) {
    _propertyChanged.Raise(propertyName);
}

eng::Task<bool> ViewModelBase::ShowInterstitialAsync(bool ignoreCondition) {
    // Ads that cannot be shown are a failure, so callers do not hand out what an ad would have paid for.
    if (!UiModuleServices::CanShowAds()) co_return false;
    eng::CompletionSource<bool> done;
    UiModuleServices::Interstitial(
        [done, ignoreCondition](bool shown) mutable {
            // Only the first answer counts; a repeated callback must not report the ad to AdShown
            // twice.
            if (done.IsCompleted()) return;
            // An interstitial forced with ignoreCondition is not reported to AdShown, though the
            // caller still gets true.
            if (shown && !ignoreCondition) UiModuleServices::AdShown();
            done.TrySetResult(shown);
        },
        ignoreCondition);
    co_return co_await done.GetTask();
}

eng::Task<bool> ViewModelBase::ShowRewardVideoAsync() {
    // Unlike the interstitial, this does not ask CanShowAds first; the result is whatever the
    // service reports.
    eng::CompletionSource<bool> done;
    UiModuleServices::RewardVideo([done](bool rewarded) mutable {
        if (done.IsCompleted()) return;
        if (rewarded) UiModuleServices::AdShown();
        done.TrySetResult(rewarded);
    });
    co_return co_await done.GetTask();
}

} // namespace uimodule
