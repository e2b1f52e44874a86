/*
 * Fills the cell from the event type given to Set and the matching counts in MiniBoardEventPrefs.
 * Set stores the type and draws the icon and background, then UpdateUI draws progress and storage,
 * again on each OnMiniBoardUpdated. The time left runs separately, polled from Update. Until a
 * type is set, both refreshes return early.
 */
#include "hud/UI_MiniBoardCell.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/scene/GameContentsManager.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "engine/core/GameObject.h"
#include "frame/assets/GameResLoader.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

std::string UI_MiniBoardCell::QtyText(int64_t stored) {
    // 99 gives "99", 100 gives "99+".
    return stored < 100 ? std::to_string(stored) : "99+";
}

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
    // Removing first leaves a single subscription, even if this handler was already added.
    GameEvents::OnMiniBoardUpdated.Remove(this, &UI_MiniBoardCell::UpdateUI);
    GameEvents::OnMiniBoardUpdated.Add(this, &UI_MiniBoardCell::UpdateUI);
    SetEvent(this, &UI_MiniBoardCell::OnButton);
    return true;
}

void UI_MiniBoardCell::Set(MiniBoardEventType type) {
    Initialize();
    // Stored before UpdateUI, which does nothing while the type is None.
    _eventType = type;
    // A type whose value is 2 takes its icon from item group 302.
    if (_iconImage) _iconImage->SetSprite(GameResLoader::BoardItem(int(type) + ICON_GROUP_OFFSET, 1));
    if (_bgImage)
        if (ResourceManager* resources = Main::Resource())
            if (auto sprite = resources->GetSprite("MN_Icon_BG_" + Enums::ToString(type)))
                _bgImage->SetSprite(sprite);
    UpdateUI();
}

void UI_MiniBoardCell::UpdateUI() {
    if (_eventType == MiniBoardEventType::None) return;
    GameContentsManager* contents = Main::GameContents();
    MiniBoardEventPrefs* prefs = contents ? contents->MiniBoardPrefs() : nullptr;
    if (!prefs) return;
    // Capped so the bar and text can't pass the end: 9 completed missions show as "7 / 7", while 3
    // show "3 / 7" and a fill of about 0.43.
    const int done = std::min(prefs->GetCompletedMissionCount(_eventType), MISSION_COUNT);
    if (_progressImage) _progressImage->SetFill(float(done) / float(MISSION_COUNT));
    if (_progressText) _progressText->SetText(fmt::format("{} / {}", done, MISSION_COUNT));
    const int64_t stored = prefs->GetTotalItemStorageCount(_eventType);
    if (_qtyText) _qtyText->SetText(QtyText(stored));
    // The badge is hidden at zero, so its "0" text isn't seen.
    if (_alertTr) _alertTr->SetActive(stored > 0);
}

void UI_MiniBoardCell::UpdateLeftTime() {
    if (_eventType == MiniBoardEventType::None || !_remainTimeText) return;
    GameContentsManager* contents = Main::GameContents();
    // Without a contents manager the time counts as zero, which hides the cell just as an ended
    // event does. UI_OrderList::CheckMiniBoardCell is what turns it on again.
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
    GameEvents::OnMiniBoardUpdated.Remove(this, &UI_MiniBoardCell::UpdateUI);
    UI_Button::OnDestroy();
}
