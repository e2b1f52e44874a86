#pragma once
/// The daily-quest cell of the order strip: how many of today's five quests are claimed, a badge while a
/// reward waits, the time to the next UTC midnight; a tap opens the daily quests.
#include "ui/UI_Button.h"

class DailyQuestPrefs;
class UI_Image;
class UI_Text;

class UI_DailyQuestCell : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_DailyQuestCell";

    bool Initialize() override;
    /// Badge, claimed count of today's quests and its fill.
    void UpdateUI();
    /// The time left today, "hh:mm:ss".
    void UpdateRemainTime();
    void OnButton();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return true; }
    void Update() override { UpdateRemainTime(); }

private:
    eng::GameObject* _alertTr = nullptr;
    UI_Text* _progressText = nullptr;
    UI_Image* _progressImage = nullptr;
    UI_Text* _remainTimeText = nullptr;
    DailyQuestPrefs* _prefs = nullptr;
};
