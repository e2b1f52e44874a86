#pragma once
/// A running customer quest's cell on the order strip: the quest's item, how many goals are reached, a badge
/// while a reached goal waits to be claimed; a tap opens the quest's progress.
#include "ui/UI_Button.h"

class BoardItemProperty;
class UI_Image;
class UI_Text;

class UI_CustomerQuestCell : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_CustomerQuestCell";

    bool Initialize() override;
    /// Binds the cell to a quest (0: none) and shows it.
    void Set(int questId);
    void UpdateUI();
    void UpdateText();
    void Alert();
    /// Opens the quest popup on its progress view.
    void OnButton();
    int QuestId() const { return _questId; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    UI_Image* _iconImage = nullptr;
    UI_Text* _titleText = nullptr;
    UI_Text* _progressText = nullptr;
    UI_Image* _progressImage = nullptr;
    eng::GameObject* _alertRewardable = nullptr;
    int _questId = 0;
    const BoardItemProperty* _prop = nullptr;
};
