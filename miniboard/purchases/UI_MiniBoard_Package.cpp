/*
 * Looks up the popup's children, gives the event to both package cells and then polls the time
 * left on every update while the popup is open or opening.
 */
#include "miniboard/purchases/UI_MiniBoard_Package.h"

#include "frame/utilities/Extensions.h"
#include "miniboard/purchases/UI_MiniBoard_Package_Cell.h"
#include "miniboard/screens/MiniBoardScreens.h"
#include "ui/UI_Text.h"

bool UI_MiniBoard_Package::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _remainTimeText = Extensions::FindChild<UI_Text>(go, "text_RemainTime");
    _diaPackCell = Extensions::FindChild<UI_MiniBoard_Package_Cell>(go, "cell_DiaPack");
    _energyPackCell = Extensions::FindChild<UI_MiniBoard_Package_Cell>(go, "cell_EnergyPack");
    return true;
}

void UI_MiniBoard_Package::Set(MiniBoardEventType type) {
    Initialize();
    _eventType = type;
    if (UI_Text* title = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Title"))
        title->SetText(MiniBoardScreens::Text("miniboard_banner_package"));
    if (_diaPackCell) _diaPackCell->Set(type, MiniBoardPackageType::DiaPackage);
    if (_energyPackCell) _energyPackCell->Set(type, MiniBoardPackageType::EnergyPackage);
    // Shows the time without waiting for the next update; an event that is already over closes the
    // popup right here.
    UpdateUI();
}

void UI_MiniBoard_Package::Update() {
    // A popup in any other state is skipped, so an ended event does not ask for Close again on
    // each update.
    if (GetState() == State::Open || GetState() == State::Opening) UpdateUI();
}

void UI_MiniBoard_Package::UpdateUI() {
    if (!MiniBoardScreens::ShowRemainTime(_remainTimeText, _eventType)) Close();
}
