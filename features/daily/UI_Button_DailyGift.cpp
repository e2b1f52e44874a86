/*
 * Keeps the alert child in step with the daily gift record. CheckAlert runs whenever the button is
 * enabled and on each data update from the record, while a press only opens the popup, which
 * handles the receiving. The subscription is made in Initialize and lasts until OnDestroy, so it
 * also covers times when the button is disabled.
 */
#include "features/daily/UI_Button_DailyGift.h"

#include "data/Prefs/DailyGiftPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "features/daily/UI_DailyGift.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Utilities.h"
#include "ui/UIManager.h"

bool UI_Button_DailyGift::Initialize() {
    if (!UI_Button::Initialize()) return false;
    _alertTr = Utilities::FindChild(GetGameObject(), "alert");
    if (DailyGiftPrefs* prefs = Prefs::TryGet<DailyGiftPrefs>()) {
        // Removing before adding leaves exactly one subscription for this button.
        prefs->OnDataUpdate.Remove(this, &UI_Button_DailyGift::CheckAlert);
        prefs->OnDataUpdate.Add(this, &UI_Button_DailyGift::CheckAlert);
    }
    SetEvent(this, &UI_Button_DailyGift::OnButton);
    return true;
}

std::string UI_Button_DailyGift::Key() const {
    return DailyGiftPrefs::DAILY_BASIC;
}

void UI_Button_DailyGift::OnEnable() {
    UI_Button::OnEnable();
    CheckAlert();
}

void UI_Button_DailyGift::OnDestroy() {
    // The records may have gone first (the game shutting down): then there is nothing to leave.
    if (IsInitialized() && Prefs::IsInitialized())
        if (DailyGiftPrefs* prefs = Prefs::Get<DailyGiftPrefs>())
            prefs->OnDataUpdate.Remove(this, &UI_Button_DailyGift::CheckAlert);
    UI_Button::OnDestroy();
}

void UI_Button_DailyGift::CheckAlert() {
    DailyGiftPrefs* prefs = Prefs::TryGet<DailyGiftPrefs>();
    // Without a record the alert is hidden. Key() is virtual, so a subclass's alert follows its
    // own calendar.
    if (_alertTr) _alertTr->SetActive(prefs && prefs->CanReceive(Key(), true));
}

void UI_Button_DailyGift::OnButton() {
    if (UIManager* ui = Main::UI()) ui->OpenPopup<UI_DailyGift>([](UI_DailyGift* popup) { popup->Set(); });
}
