#pragma once
/// A dialogue between a left and a right speaker, one line at a time: the first line shows on opening,
/// every tap the next, and the tap after the last closes it.
#include <memory>
#include <string>
#include <vector>

#include "data/CutsceneDataSO.h"
#include "ui/UI_Popup.h"

class UI_Dialogue_Character;
class UI_NoPressButton;
class UI_Text;

class UI_Dialogue : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Dialogue";

    bool Initialize() override;
    /// The lines of the key; without any the popup closes at once.
    void Set(const std::string& key);
    void OnClick();

    int NextLine() const { return _idx; }
    UI_Dialogue_Character* LeftCharacter() const { return _leftCharacter; }
    UI_Dialogue_Character* RightCharacter() const { return _rightCharacter; }

private:
    UI_NoPressButton* _clickDimButton = nullptr;
    UI_Dialogue_Character* _leftCharacter = nullptr;
    UI_Dialogue_Character* _rightCharacter = nullptr;
    UI_Text* _dialogueText = nullptr;
    std::vector<std::shared_ptr<CutsceneProperty>> _properties;
    int _idx = 1;
};
