/*
 * Keeps the side icon in step with the current event. Enabling the icon runs Set, which re-reads
 * the event and either hides the icon or gives it its picture, click and dot. Between those runs
 * OnMiniBoardUpdated refreshes the dot alone, so a change of event shows only after Set runs
 * again.
 */
#include "miniboard/screens/UI_Button_MiniBoard.h"

#include "board/scene/GameContentsManager.h"
#include "engine/core/GameObject.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Enums.h"
#include "frame/utilities/Extensions.h"
#include "miniboard/screens/MiniBoardScreens.h"

bool UI_Button_MiniBoard::Initialize() {
    if (!UI_Button::Initialize()) return false;
    _alertTr = Extensions::FindChild(GetGameObject(), "alert");
    GameEvents::OnMiniBoardUpdated.Remove(this, &UI_Button_MiniBoard::UpdateUI);
    GameEvents::OnMiniBoardUpdated.Add(this, &UI_Button_MiniBoard::UpdateUI);
    _followsUpdates = true;
    return true;
}

void UI_Button_MiniBoard::OnEnable() {
    UI_Button::OnEnable();
    Set();
}

void UI_Button_MiniBoard::Set() {
    Initialize();
    GameContentsManager* contents = Main::GameContents();
    _currentType = contents ? contents->CurrentEventType() : MiniBoardEventType::None;
    if (!contents || !contents->IsCurrentUnlocked()) {
        // Nothing in this class switches the object on again; once it is activated from outside,
        // OnEnable runs Set anew.
        GetGameObject()->SetActive(false);
        return;
    }
    // If no sprite is found, the button keeps the picture it has.
    if (ResourceManager* resources = Main::Resource())
        if (auto sprite = resources->GetSprite(ICON_PREFIX + Enums::ToString(_currentType)))
            SetSprite(sprite);
    SetEvent(this, &UI_Button_MiniBoard::OnButton);
    UpdateUI();
}

bool UI_Button_MiniBoard::IsAlertShown() const {
    return _alertTr && _alertTr->ActiveSelf();
}

void UI_Button_MiniBoard::UpdateUI() {
    // For None the rule answers false, so the dot is hidden.
    if (_alertTr) _alertTr->SetActive(MiniBoardScreens::CanReceiveDailyGift(_currentType));
}

void UI_Button_MiniBoard::OnButton() {
    GameContentsManager* contents = Main::GameContents();
    // Asked again at the tap, because the event may have ended since Set ran.
    if (contents && contents->IsCurrentUnlocked()) contents->OpenMiniBoardBanners(_currentType);
}

void UI_Button_MiniBoard::OnDestroy() {
    // Unsubscribes only if Initialize got as far as subscribing.
    if (_followsUpdates) GameEvents::OnMiniBoardUpdated.Remove(this, &UI_Button_MiniBoard::UpdateUI);
    _followsUpdates = false;
    UI_Button::OnDestroy();
}
