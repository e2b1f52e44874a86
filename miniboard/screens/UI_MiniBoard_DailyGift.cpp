/*
 * Runs the shared daily gift calendar for one event: the storage key is built from the event type,
 * and the frame update closes the popup once no time is left.
 */
#include "miniboard/screens/UI_MiniBoard_DailyGift.h"

#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"
#include "miniboard/screens/MiniBoardScreens.h"
#include "ui/UI_Text.h"

bool UI_MiniBoard_DailyGift::Initialize() {
    if (!UI_DailyGift::Initialize()) return false;
    _remainTimeText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_RemainTime");
    return true;
}

void UI_MiniBoard_DailyGift::Set(MiniBoardEventType type) {
    // Key() reads this field, so it is set before the base set-up runs.
    _eventType = type;
    UI_DailyGift::Set();
    UpdateUI();
}

std::string UI_MiniBoard_DailyGift::Key() const {
    return MiniBoardScreens::DAILY_GIFT_KEY + MiniBoardScreens::LowerName(_eventType);
}

bool UI_MiniBoard_DailyGift::OnReceive() {
    if (!UI_DailyGift::OnReceive()) return false;
    // Reached only when the base accepted the receipt, so a refused one refreshes no listener.
    GameEvents::OnMiniBoardUpdated.Raise();
    return true;
}

void UI_MiniBoard_DailyGift::Update() {
    if (GetState() == State::Open || GetState() == State::Opening) UpdateUI();
}

void UI_MiniBoard_DailyGift::UpdateUI() {
    if (!MiniBoardScreens::ShowRemainTime(_remainTimeText, _eventType)) Close();
}
