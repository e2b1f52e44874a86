/*
 * Builds confirmation requests and looks up the default button labels once, at construction, so a
 * finished request keeps its labels even if the language changes afterwards.
 */
#include "ui/MessageAction.h"

#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"

namespace {
// Without a locale manager the bracketed key stands in for the text: "btn_confirm" reads
// "[btn_confirm]".
std::string General(std::string_view key) {
    LocalizationManager* locale = Main::Locale();
    return locale ? locale->Get(LocaleTable::General, key) : "[" + std::string(key) + "]";
}
} // namespace

MessageAction::MessageAction(std::function<void()> confirmAction, std::string titleString,
                             std::string descString)
    : ConfirmAction(std::move(confirmAction)), TitleString(std::move(titleString)),
      DescString(std::move(descString)) {}

MessageAction::MessageAction(std::function<void()> confirmAction, std::function<void()> cancelAction,
                             std::string titleString, std::string descString)
    : ConfirmAction(std::move(confirmAction)), CancelAction(std::move(cancelAction)),
      TitleString(std::move(titleString)), DescString(std::move(descString)),
      ConfirmString(General("btn_confirm")), CancelString(General("btn_cancel")) {}

// Delegates with an empty title, so the button labels come from the constructor above.
MessageAction::MessageAction(std::string descString, std::function<void()> confirmAction,
                             std::function<void()> cancelAction)
    : MessageAction(std::move(confirmAction), std::move(cancelAction), std::string(), std::move(descString)) {
}
