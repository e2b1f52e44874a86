#pragma once
/// One character line of the cutscene: the speaker's portrait and name on one side, the speech or thought
/// balloon springing out beside it.
#include <memory>

#include "engine/tween/TweenHandle.h"
#include "ui/UI.h"

namespace eng {
class Transform;
}
class Character;
class CharacterObject;
class CutsceneProperty;
class UI_Image;
class UI_Text;

class UI_Cutscene_Cell : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Cutscene_Cell";
    static constexpr float PROFILE_DURATION = 0.6f;
    static constexpr float TALK_DELAY = 0.3f;
    static constexpr float TALK_DURATION = 0.6f;

    bool Initialize() override;
    /// Line idx (from 1) of the row's key: the speaker plays the row's animation once.
    void Set(const CutsceneProperty& prop, int idx);
    void OnRelease() override;

    const Character* Speaker() const { return _character.get(); }

private:
    UI_Image* _frameInImage = nullptr;
    UI_Image* _frameOutImage = nullptr;
    CharacterObject* _chSkeleton = nullptr;
    UI_Image* _balloonImage = nullptr;
    UI_Text* _lineText = nullptr;
    UI_Text* _nameText = nullptr;
    eng::Transform* _profileTr = nullptr;
    eng::Transform* _talkTr = nullptr;
    eng::SequenceHandle _entrySequence;
    std::shared_ptr<Character> _character;
};
