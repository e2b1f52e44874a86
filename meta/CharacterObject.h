#pragma once
/// The view of a character: shows the character's figure and plays the animations it is told to.
#include <memory>
#include <string>

#include "data/CharacterAnimState.h"
#include "frame/assets/Entity.h"

class Character;

class CharacterObject : public Entity {
public:
    static constexpr const char* TYPE_NAME = "CharacterObject";

    /// The bound model; null before Character::SetObject.
    Character* GetCharacter() const { return _character.get(); }
    /// Shows the character (its figure and skin) in its current state, looping.
    void Set(std::shared_ptr<Character> character);
    /// Plays the state's animation with the looping, replacing what plays.
    void OnStateChanged(CharacterAnimState state, bool loop);
    /// The animation playing and its looping.
    const std::string& AnimationName() const { return _animationName; }
    bool IsLooping() const { return _loop; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    void ShowPortrait();

    std::shared_ptr<Character> _character;
    std::string _animationName;
    bool _loop = true;
};
