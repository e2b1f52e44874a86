#pragma once
/// The base of the module's view models: named commands, named properties that views bind to, a
/// property-changed notification, and ad operations for views that offer ads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "uimodule/viewmodel/ICommand.h"
#include "uimodule/viewmodel/IViewModel.h"

namespace uimodule {

class ViewModelBase : public IViewModel {
public:
    /// A property's value; monostate is none.
    using Value = std::variant<std::monostate, bool, int64_t, double, std::string>;
    /// A property the binders find by name; a property without a setter ignores writes.
    struct Property {
        std::function<Value()> get;
        std::function<void(const Value&)> set;
    };

    ViewModelBase() = default;
    ViewModelBase(const ViewModelBase&) = delete;
    ViewModelBase& operator=(const ViewModelBase&) = delete;

    /// The command registered under the name; null when none.
    ICommand* GetCommand(const std::string& commandName) const;
    /// The property registered under the name; null when none.
    const Property* FindProperty(const std::string& propertyName) const;
    /// Raised with the name of a property whose value changed.
    eng::Event<const std::string&>& PropertyChanged() { return _propertyChanged; }
    /// Expires with the view model, so that bindings never reach one that is gone.
    std::weak_ptr<const int> Life() const { return _life; }

protected:
    /// A later registration under the same name replaces the earlier one.
    void RegisterCommand(const std::string& commandName, std::shared_ptr<ICommand> command);
    void RegisterProperty(const std::string& propertyName, std::function<Value()> get,
                          std::function<void(const Value&)> set = {});
    void RaisePropertyChanged(const std::string& propertyName);

    /// True for a shown interstitial. False at once, without asking the ad layer, when ads cannot be shown.
    /// A shown ad that honoured the pacing conditions restarts the pacing.
    eng::Task<bool> ShowInterstitialAsync(bool ignoreCondition);
    /// True for an earned reward, which restarts the interstitial pacing.
    eng::Task<bool> ShowRewardVideoAsync();

private:
    std::unordered_map<std::string, std::shared_ptr<ICommand>> _commands;
    std::unordered_map<std::string, Property> _properties;
    eng::Event<const std::string&> _propertyChanged;
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
};

} // namespace uimodule
