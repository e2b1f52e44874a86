/*
 * Ties the generic reward track to one event: the progress is read from and written to the event's
 * saved record instead of the base class's own counter, so the cells show the saved state as soon
 * as they are built. While the popup is opening or open, its update refreshes the time left and
 * closes it at the end.
 */
#include "miniboard/parade/UI_MiniBoard_Parade.h"

#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/Prefs.h"
#include "frame/utilities/Extensions.h"
#include "miniboard/purchases/MiniBoardPurchases.h"
#include "miniboard/screens/MiniBoardScreens.h"
#include "ui/UI_Text.h"

namespace {

MiniBoardEventPrefs* Record() {
    return Prefs::TryGet<MiniBoardEventPrefs>();
}

} // namespace

bool UI_MiniBoard_Parade::Initialize() {
    if (!UI_Parade_Body::Initialize()) return false;
    _remainTimeText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_RemainTime");
    return true;
}

void UI_MiniBoard_Parade::Set(MiniBoardEventType type) {
    Initialize();
    // The type is stored before the cells are built, since their states ask Progress(), which
    // gives 0 while the type is None.
    _eventType = type;
    if (UI_Text* title = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Title"))
        title->SetText(MiniBoardScreens::Text("miniboard_banner_parade"));
    GenerateCells();
    UpdateUI();
    ScrollToCurrentCell();
}

int UI_MiniBoard_Parade::Progress() const {
    MiniBoardEventPrefs* record = Record();
    return record && _eventType != MiniBoardEventType::None ? record->GetParadeProgress(_eventType) : 0;
}

void UI_MiniBoard_Parade::SetProgress(int progress) {
    if (MiniBoardEventPrefs* record = Record(); record && _eventType != MiniBoardEventType::None)
        record->SetParadeProgress(_eventType, progress);
}

void UI_MiniBoard_Parade::OnPurchaseStarted(const std::string& sku) {
    // The grant looks the event up by sku, not through this popup, so it has to be noted when the
    // purchase starts.
    MiniBoardPurchases::MarkPurchaseEvent(sku, _eventType);
}

void UI_MiniBoard_Parade::Update() {
    if (GetState() == State::Open || GetState() == State::Opening) UpdateUI();
}

void UI_MiniBoard_Parade::UpdateUI() {
    if (!MiniBoardScreens::ShowRemainTime(_remainTimeText, _eventType)) Close();
}
