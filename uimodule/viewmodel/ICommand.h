#pragma once
/// An action a view triggers by name, with the test of whether it may run now.
#include <any>

#include "engine/core/Event.h"

namespace uimodule {

class ICommand {
public:
    virtual ~ICommand() = default;
    /// Raised with the command when the answer of CanExecute may have changed.
    virtual eng::Event<ICommand*>& CanExecuteChanged() = 0;
    virtual bool CanExecute(const std::any& parameter) = 0;
    virtual void Execute(const std::any& parameter) = 0;
};

} // namespace uimodule
