/*
 * Introduces an event: fills in the popup's texts, shows the time left and, on the start button,
 * stores the gift and moves on to the board. Set has to run for each showing, because it chooses
 * the event and clears the one-press lock. Whether the gift was taken is asked through
 * MiniBoardScreens, not kept in the popup, and it decides both the button's visibility and the
 * payout.
 */
#include "miniboard/screens/UI_MiniBoard_Start.h"

#include <string>
#include <utility>

#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/Prefs.h"
#include "frame/utilities/Extensions.h"
#include "miniboard/screens/MiniBoardScreens.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"

bool UI_MiniBoard_Start::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    _remainTimeText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_RemainTime");
    _startButton = Extensions::FindChild<UI_Button>(GetGameObject(), "button_Start");
    if (_startButton) _startButton->SetEvent(this, &UI_MiniBoard_Start::OnButton);
    return true;
}

void UI_MiniBoard_Start::Set(MiniBoardEventType type) {
    Initialize();
    _currentType = type;
    // A popup used again would otherwise keep the lock of its last press, and its button would do
    // nothing.
    _leaving = false;
    for (const auto& [child, text] :
         {std::pair<const char*, std::string>{"text_Title", MiniBoardScreens::Title(type)},
          {"text_Gift", MiniBoardScreens::Text("miniboard_start_gift")},
          {"text_Start", MiniBoardScreens::Text("miniboard_start")}})
        if (UI_Text* label = Extensions::FindChild<UI_Text>(GetGameObject(), child)) label->SetText(text);
    // Once the gift is taken, the popup comes up without its start button.
    if (_startButton) _startButton->SetActive(!MiniBoardScreens::IsStartGiftTaken(type), true);
}

void UI_MiniBoard_Start::UpdateUI() {
    // Checked on every update, so the popup closes without waiting for an event from elsewhere.
    if (!MiniBoardScreens::ShowRemainTime(_remainTimeText, _currentType)) Close();
}

void UI_MiniBoard_Start::OnButton() {
    // One way to the board per opening: a second switch would tear down the board scene while it loads.
    if (_leaving || !MiniBoardScreens::IsDecorationScene()) return;
    _leaving = true;
    // The gift belongs to the occurrence: a second press, or the popup shown again, gives nothing more.
    if (!MiniBoardScreens::IsStartGiftTaken(_currentType)) {
        if (MiniBoardEventPrefs* prefs = Prefs::Get<MiniBoardEventPrefs>())
            prefs->AddItemStorage(_currentType, START_GIFT_VALUE, START_GIFT_COUNT);
        MiniBoardScreens::SetStartGiftTaken(_currentType);
    }
    if (_startButton) _startButton->SetActive(false, true);
    MiniBoardScreens::GoToBoard(_currentType, ENTER_TRIGGER);
}
