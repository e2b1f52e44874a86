/*
 * Both calls ask the UI manager for a toast and quietly do nothing when the manager or the toast
 * is missing.
 */
#include "board/views/BoardToast.h"

#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "ui/UI_ToastMessage.h"
#include "ui/UIManager.h"

void BoardToast::ShowMessage(std::string_view key, int order) {
    UIManager* ui = Main::UI();
    UI_ToastMessage* toast = ui ? ui->Instantiate<UI_ToastMessage>(true) : nullptr;
    if (!toast) return;
    LocalizationManager* locale = Main::Locale();
    // Without a localization manager the raw key is shown, so the player still gets a message.
    toast->SetSimpleText(locale ? locale->Get(LocaleTable::General, key) : std::string(key), order);
}

void BoardToast::ShowAt(std::string text, eng::Vec3 worldPos, int order) {
    UIManager* ui = Main::UI();
    UI_ToastMessage* toast = ui ? ui->Instantiate<UI_ToastMessage>(true) : nullptr;
    if (toast) toast->SetText(std::move(text), worldPos, order, false);
}
