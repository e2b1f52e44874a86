/*
 * Turns failed preference writes into a message popup. A failure shows the popup at once when the
 * screen can take it; otherwise one routine waits for that moment, and g_waiting keeps further
 * failures from starting a second one.
 */
#include "ui/SaveFailureNotice.h"

#include "data/Prefs/PrefSystem.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"
#include "ui/MessageAction.h"
#include "ui/UI_MessagePopup.h"
#include "ui/UIManager.h"

namespace {

std::string GeneralText(const char* key) {
    LocalizationManager* locale = Main::Locale();
    return locale ? locale->Get(LocaleTable::General, key) : std::string(key);
}

/// One notice waits at a time: failures before it is shown add nothing.
bool g_waiting = false;

} // namespace

void SaveFailureNotice::Install(const void* owner) {
    PrefSystem::OnWriteFailed.Add(owner, [](const std::string&) {
        if (g_waiting) return;
        if (CanShow()) {
            Show();
            return;
        }
        // Set before the routine starts, so a failure reported from then on is already ignored.
        g_waiting = true;
        Main::StartRoutine(ShowWhenPossible());
    });
}

void SaveFailureNotice::Uninstall(const void* owner) {
    PrefSystem::OnWriteFailed.Remove(owner);
    g_waiting = false;
}

eng::Task<> SaveFailureNotice::ShowWhenPossible() {
    co_await eng::WaitUntil([] { return CanShow(); });
    // Cleared before the popup is shown, so that a later failure can bring up a new notice.
    g_waiting = false;
    // Saving may have recovered meanwhile; then there is nothing to tell.
    if (PrefSystem::IsWriteFailing()) Show();
}

// Managers may be absent during start-up or shutdown; the answer is then no.
bool SaveFailureNotice::CanShow() {
    UIManager* ui = Main::UI();
    SceneManagerEx* scenes = Main::Scene();
    return ui && scenes && scenes->IsReadyGameScene() && !ui->IsAdShowing();
}

void SaveFailureNotice::Show() {
    UIManager* ui = Main::UI();
    UI_MessagePopup* popup = ui ? ui->OpenPopup<UI_MessagePopup>() : nullptr;
    if (!popup) {
        eng::Log::Warning("[SaveFailureNotice] the message popup could not open to say that saving fails");
        return;
    }
    MessageAction action([] {}, GeneralText(TITLE_KEY), GeneralText(DESC_KEY));
    // The constructor without a cancel answer leaves the button labels empty, so the confirm label
    // is set here.
    action.ConfirmString = GeneralText("btn_confirm");
    popup->Set(std::move(action));
    eng::Log::Info("[SaveFailureNotice] told the player that the game cannot save");
}
