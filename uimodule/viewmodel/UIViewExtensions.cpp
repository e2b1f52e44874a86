/*
 * Connects controls to a view model by name, looking commands and properties up when they are
 * needed rather than when they are bound. Control events write to the view model through listeners
 * owned by the control, while change notifications come back through Follow, which keeps one
 * subscription per control in a shared list. View models are held as raw pointers, so code that
 * can run after one is gone first checks its Life token.
 */
#include "uimodule/viewmodel/UIViewExtensions.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace uimodule {
namespace {

/// Which view model a control follows, so a new binding of the control can leave the old one.
struct Subscription {
    eng::WeakRef<eng::Object> control;
    // Expires with the view model; viewModel may be dereferenced only while this has not expired.
    std::weak_ptr<const int> life;
    ViewModelBase* viewModel = nullptr;
};

std::vector<Subscription>& Subscriptions() {
    static std::vector<Subscription> subscriptions;
    return subscriptions;
}

/// Subscribes the control to the view model's change notifications in place of any earlier subscription
/// of that control.
void Follow(eng::Object* control, ViewModelBase* viewModel, std::function<void(const std::string&)> handler) {
    auto& subs = Subscriptions();
    // Dropping dead entries first is what makes the viewModel pointer of a match below usable.
    std::erase_if(subs, [](const Subscription& s) { return !s.control.IsAlive() || s.life.expired(); });
    auto it = std::find_if(subs.begin(), subs.end(),
                           [&](const Subscription& s) { return s.control.Get() == control; });
    if (it != subs.end()) {
        // Without this a control moved from one view model to another would keep reacting to both.
        it->viewModel->PropertyChanged().RemoveAllOf(control);
        subs.erase(it);
    }
    viewModel->PropertyChanged().AddOwned(control, std::move(handler));
    subs.push_back(Subscription{eng::WeakRef<eng::Object>(control), viewModel->Life(), viewModel});
}

// An unset value gives an empty text, a string is returned as it is, and anything else takes fmt's
// default form, so a true bool reads "true".
std::string ValueText(const ViewModelBase::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<V, std::string>)
                return v;
            else
                return fmt::format("{}", v);
        },
        value);
}

// With the string "Ann", the format "Hi {0}" gives "Hi Ann". A format that does not fit, such as
// "{0:d}" for that string, logs a warning and falls back to plain "Ann". An unset value is
// formatted as an empty string.
std::string Formatted(const std::string& format, const ViewModelBase::Value& value) {
    try {
        return std::visit(
            [&](const auto& v) -> std::string {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>)
                    return fmt::format(fmt::runtime(format), "");
                else
                    return fmt::format(fmt::runtime(format), v);
            },
            value);
    } catch (const fmt::format_error& e) {
        eng::Log::Warning("[UIViewExtensions] bad text format '" + format + "': " + e.what());
        return ValueText(value);
    }
}

} // namespace

void UIViewExtensions::BindCommand(eng::Button* button, ViewModelBase* viewModel,
                                   const std::string& commandName, std::any parameter) {
    if (!button || !viewModel) return;
    // This clears the button's other listeners too, so listeners added by hand must come after the
    // binding.
    button->RemoveAllListeners();
    button->OnClick().AddOwned(button, [viewModel, life = viewModel->Life(), commandName, parameter] {
        if (life.expired()) return;
        // Looking the name up at click time lets a command be registered or replaced after
        // binding; an unknown name makes the click do nothing.
        ICommand* command = viewModel->GetCommand(commandName);
        if (command && command->CanExecute(parameter)) command->Execute(parameter);
    });
}

void UIViewExtensions::BindProperty(eng::Toggle* toggle, ViewModelBase* viewModel,
                                    const std::string& propertyName) {
    if (!toggle || !viewModel) return;
    if (const auto* property = viewModel->FindProperty(propertyName); property && property->get) {
        const ViewModelBase::Value value = property->get();
        // A property that holds something other than a bool leaves the toggle as it is.
        if (const bool* on = std::get_if<bool>(&value)) toggle->SetIsOn(*on);
    }
    toggle->RemoveAllListeners();
    const std::weak_ptr<const int> life = viewModel->Life();
    toggle->OnValueChanged().AddOwned(toggle, [viewModel, life, propertyName](bool on) {
        if (life.expired()) return;
        if (const auto* property = viewModel->FindProperty(propertyName); property && property->set)
            property->set(ViewModelBase::Value(on));
    });
    const eng::WeakRef<eng::Toggle> weak(toggle);
    // No Life check is needed here: the handler sits in the view model's own event and runs only
    // when that raises.
    Follow(toggle, viewModel, [viewModel, weak, propertyName](const std::string& changed) {
        eng::Toggle* live = weak.Get();
        if (!live || changed != propertyName) return;
        const auto* property = viewModel->FindProperty(propertyName);
        if (!property || !property->get) return;
        const ViewModelBase::Value value = property->get();
        // Comparing first stops an echo: a tap sets the property to true, its notification comes
        // back here, and the toggle, already on, is not set again.
        if (const bool* on = std::get_if<bool>(&value); on && *on != live->IsOn()) live->SetIsOn(*on);
    });
}

void UIViewExtensions::BindText(eng::Text* text, ViewModelBase* viewModel, const std::string& propertyName,
                                const std::string& format) {
    if (!text || !viewModel) return;
    // Notifications arrive only on later changes, so the current value has to be written once now.
    UpdateTextFromProperty(*text, *viewModel, propertyName, format);
    const eng::WeakRef<eng::Text> weak(text);
    Follow(text, viewModel, [viewModel, weak, propertyName, format](const std::string& changed) {
        if (eng::Text* live = weak.Get(); live && changed == propertyName)
            UpdateTextFromProperty(*live, *viewModel, propertyName, format);
    });
}

void UIViewExtensions::UpdateTextFromProperty(eng::Text& text, ViewModelBase& viewModel,
                                              const std::string& propertyName, const std::string& format) {
    const auto* property = viewModel.FindProperty(propertyName);
    // An unknown or write-only property leaves the text already shown in place.
    if (!property || !property->get) return;
    const ViewModelBase::Value value = property->get();
    text.SetText(format.empty() ? ValueText(value) : Formatted(format, value));
}

} // namespace uimodule
