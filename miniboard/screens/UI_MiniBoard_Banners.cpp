/*
 * Connects the four banner buttons to the event's other screens. Initialize finds the buttons and
 * binds their taps, Set stores the event and writes the texts, and a tap opens its target for the
 * stored event and closes the banners. Set must therefore run before a tap can lead anywhere,
 * since the openers ignore an event of None.
 */
#include "miniboard/screens/UI_MiniBoard_Banners.h"

#include <string>
#include <utility>

#include "frame/utilities/Extensions.h"
#include "miniboard/screens/MiniBoardScreens.h"
#include "ui/UI_Button.h"
#include "ui/UI_Text.h"

bool UI_MiniBoard_Banners::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _attendanceCell = Extensions::FindChild<UI_Button>(go, "button_Attendance");
    _boardCell = Extensions::FindChild<UI_Button>(go, "button_Board");
    _packageCell = Extensions::FindChild<UI_Button>(go, "button_Packages");
    _paradeCell = Extensions::FindChild<UI_Button>(go, "button_Parade");
    // An asset may leave out any of the four buttons; a missing one is simply not bound here and
    // not labelled in Set.
    if (_attendanceCell) _attendanceCell->SetEvent(this, &UI_MiniBoard_Banners::OnDailyGiftButton);
    if (_boardCell) _boardCell->SetEvent(this, &UI_MiniBoard_Banners::OnBoardButton);
    if (_packageCell) _packageCell->SetEvent(this, &UI_MiniBoard_Banners::OnPackageButton);
    if (_paradeCell) _paradeCell->SetEvent(this, &UI_MiniBoard_Banners::OnParadeButton);
    return true;
}

namespace {

// A child that is not found is skipped, so an asset without that label still works.
void SetText(eng::GameObject* root, const char* child, const std::string& text) {
    if (UI_Text* label = Extensions::FindChild<UI_Text>(root, child)) label->SetText(text);
}

} // namespace

void UI_MiniBoard_Banners::Set(MiniBoardEventType type) {
    Initialize();
    _eventType = type;
    SetText(GetGameObject(), "text_Title", MiniBoardScreens::Title(type));
    // Copies the button pointers, so it has to be built after Initialize has looked them up.
    const std::pair<UI_Button*, const char*> labels[] = {{_attendanceCell, "miniboard_banner_daily"},
                                                         {_boardCell, "miniboard_banner_board"},
                                                         {_packageCell, "miniboard_banner_package"},
                                                         {_paradeCell, "miniboard_banner_parade"}};
    // The label is searched beneath its own button, which lets all four use the same child name.
    for (const auto& [button, key] : labels)
        if (button) SetText(button->GetGameObject(), "text_Label", MiniBoardScreens::Text(key));
}

void UI_MiniBoard_Banners::OnDailyGiftButton() {
    MiniBoardScreens::OpenDailyGift(_eventType);
    Close();
}

void UI_MiniBoard_Banners::OnPackageButton() {
    MiniBoardScreens::OpenPackage(_eventType);
    Close();
}

void UI_MiniBoard_Banners::OnParadeButton() {
    MiniBoardScreens::OpenParade(_eventType);
    Close();
}

void UI_MiniBoard_Banners::OnBoardButton() {
    // GoToBoard does nothing outside the decoration scene, yet the banners close in either case.
    // Inside it, the board opens only after the scene switch, with this trigger telling the board
    // scene how it was entered.
    MiniBoardScreens::GoToBoard(_eventType, ENTER_TRIGGER);
    Close();
}
