/*
 * Adapts plain callables to ICommand, storing both constructor forms as functions that take a
 * parameter.
 */
#include "uimodule/viewmodel/RelayCommand.h"

#include <stdexcept>

namespace uimodule {

RelayCommand::RelayCommand(Action execute, Predicate canExecute)
    : _execute(std::move(execute)), _canExecute(std::move(canExecute)) {
    if (!_execute) throw std::invalid_argument("execute");
}

RelayCommand::RelayCommand(std::function<void()> execute, std::function<bool()> canExecute) {
    // Tested before wrapping, because the lambda below is never empty and would hide a missing
    // action until Execute.
    if (!execute) throw std::invalid_argument("execute");
    _execute = [execute = std::move(execute)](const std::any&) { execute(); };
    // An empty test stays unwrapped so that CanExecute still sees it as absent and answers true.
    if (canExecute)
        _canExecute = [canExecute = std::move(canExecute)](const std::any&) { return canExecute(); };
}

bool RelayCommand::CanExecute(const std::any& parameter) {
    return !_canExecute || _canExecute(parameter);
}

void RelayCommand::Execute(const std::any& parameter) {
    _execute(parameter);
}

void RelayCommand::RaiseCanExecuteChanged() {
    _canExecuteChanged.Raise(this);
}

} // namespace uimodule
