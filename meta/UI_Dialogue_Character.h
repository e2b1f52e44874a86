#pragma once
/// One speaker of the dialogue popup: the character, looping the row's animation, with its name.
#include <memory>

#include "ui/UI.h"

class Character;
class CharacterObject;
class CutsceneProperty;
class UI_Text;

class UI_Dialogue_Character : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Dialogue_Character";

    bool Initialize() override;
    void Set(const CutsceneProperty& prop);

    const Character* Speaker() const { return _model.get(); }

private:
    UI_Text* _nameText = nullptr;
    CharacterObject* _character = nullptr;
    std::shared_ptr<Character> _model;
};
