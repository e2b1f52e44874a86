#pragma once
/// A command backed by an action and an optional test.
#include <functional>

#include "uimodule/viewmodel/ICommand.h"

namespace uimodule {

class RelayCommand final : public ICommand {
public:
    using Action = std::function<void(const std::any&)>;
    using Predicate = std::function<bool(const std::any&)>;

    /// A missing `execute` throws std::invalid_argument naming "execute". Without `canExecute` the command
    /// is always executable.
    explicit RelayCommand(Action execute, Predicate canExecute = {});
    /// The parameter is ignored.
    explicit RelayCommand(std::function<void()> execute, std::function<bool()> canExecute = {});

    eng::Event<ICommand*>& CanExecuteChanged() override { return _canExecuteChanged; }
    bool CanExecute(const std::any& parameter) override;
    /// Runs the action; it does not ask CanExecute.
    void Execute(const std::any& parameter) override;
    void RaiseCanExecuteChanged();

private:
    Action _execute;
    Predicate _canExecute;
    eng::Event<ICommand*> _canExecuteChanged;
};

} // namespace uimodule
