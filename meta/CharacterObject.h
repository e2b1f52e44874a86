#pragma once
/// The view of a character: shows its portrait picture and keeps the animation it was told to play.
#include <memory>
#include <string>

#include "engine/core/Component.h"

class Character;

/// The portrait is the sprite the character table's resource column names, put on the object's image or
/// sprite renderer.
class CharacterObject : public eng::Component {
public:
    static constexpr const char* TYPE_NAME = "CharacterObject";

    /// The bound model; null before Character::SetObject.
    Character* GetCharacter() const { return _character.get(); }
    void Bind(std::shared_ptr<Character> character);
    void PlayAnimation(std::string name, bool loop);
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
