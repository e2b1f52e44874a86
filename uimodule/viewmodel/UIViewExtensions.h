#pragma once
/// Binds the engine's buttons, toggles and texts to commands and properties of a view model. Binding a
/// control again replaces its earlier binding, and a binding ends with its control or its view model.
#include <any>
#include <string>

#include "uimodule/viewmodel/ViewModelBase.h"

namespace eng {
class Button;
class Text;
class Toggle;
} // namespace eng

namespace uimodule {

class UIViewExtensions {
public:
    /// Every click looks the command up by name and runs it when it may run now.
    static void BindCommand(eng::Button* button, ViewModelBase* viewModel, const std::string& commandName,
                            std::any parameter = {});
    /// Two-way: the toggle takes the bool property's value, writes its changes back, and follows the
    /// property's change notifications.
    static void BindProperty(eng::Toggle* toggle, ViewModelBase* viewModel, const std::string& propertyName);
    /// Shows the property (in `format` at "{0}" when given) now and at each change notification.
    static void BindText(eng::Text* text, ViewModelBase* viewModel, const std::string& propertyName,
                         const std::string& format = {});

private:
    static void UpdateTextFromProperty(eng::Text& text, ViewModelBase& viewModel,
                                       const std::string& propertyName, const std::string& format);
};

} // namespace uimodule
