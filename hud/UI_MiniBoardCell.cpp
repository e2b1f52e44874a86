#include "hud/UI_MiniBoardCell.h"

#include <algorithm>
#include <string>

#include "board/scene/GameContentsManager.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Enums.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

bool UI_MiniBoardCell::Initialize() {
    if (!UI_Button::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _iconImage = Extensions::FindChild<UI_Image>(go, "icon");
    _bgImage = Extensions::FindChild<UI_Image>(go, "bg");
    _progressText = Extensions::FindChild<UI_Text>(go, "text_Progress");
    _progressImage = Extensions::FindChild<UI_Image>(go, "image_Progress");
    _remainTimeText = Extensions::FindChild<UI_Text>(go, "text_RemainTime");
    _alertTr = Extensions::FindChild(go, "alert");
    _qtyText = Extensions::FindChild<UI_Text>(go, "text_Qty");
    GameEvents::OnMiniBoardUpdated.Remove(this, &UI_MiniBoardCell::UpdateUI);
    GameEvents::OnMiniBoardUpdated.Add(this, &UI_MiniBoardCell::UpdateUI);
    _followsUpdates = true;
    SetEvent(this, &UI_MiniBoardCell::OnButton);
    return true;
}

void UI_MiniBoardCell::Set(MiniBoardEventType type) {
    Initialize();
    _eventType = type;
    if (ResourceManager* resources = Main::Resource()) {
        if (_iconImage) _iconImage->SetSprite(resources->GetBoardItemSprite(int(type) + BOX_OFFSET, 1));
        if (_bgImage) _bgImage->SetSprite(resources->GetSprite(BG_PREFIX + Enums::ToString(type)));
    }
    UpdateUI();
}

void UI_MiniBoardCell::UpdateUI() {
    if (_eventType == MiniBoardEventType::None) return;
    MiniBoardEventPrefs* prefs = Prefs::IsInitialized() ? Prefs::Get<MiniBoardEventPrefs>() : nullptr;
    const int done = prefs ? std::min(prefs->GetCompletedMissionCount(_eventType), MISSION_COUNT) : 0;
    const int64_t stored = prefs ? prefs->GetTotalItemStorageCount(_eventType) : 0;
    if (_progressImage) _progressImage->SetFill(float(done) / float(MISSION_COUNT));
    if (_progressText) _progressText->SetText(std::to_string(done) + " / " + std::to_string(MISSION_COUNT));
    if (_qtyText) _qtyText->SetText(stored < 100 ? std::to_string(stored) : std::string("99+"));
    if (_alertTr) _alertTr->SetActive(stored > 0);
}

void UI_MiniBoardCell::UpdateLeftTime() {
    if (_eventType == MiniBoardEventType::None || !_remainTimeText) return;
    GameContentsManager* contents = Main::GameContents();
    const TimeSpan left = contents ? contents->MiniBoardRemainTime(_eventType) : TimeSpan::Zero();
    if (left.Ticks <= 0) {
        GetGameObject()->SetActive(false);
        return;
    }
    _remainTimeText->SetText(TimeUtilities::RemainTime(left));
}

void UI_MiniBoardCell::OnButton() {
    if (GameContentsManager* contents = Main::GameContents()) contents->OpenMiniBoard(_eventType);
}

void UI_MiniBoardCell::OnDestroy() {
    if (_followsUpdates) GameEvents::OnMiniBoardUpdated.Remove(this, &UI_MiniBoardCell::UpdateUI);
    _followsUpdates = false;
    UI_Button::OnDestroy();
}
