#pragma once
/// The view of a character: a skeleton-animated figure when one sits on it or among its children (world or
/// canvas), else the portrait picture on its image or sprite renderer (the order cards).
#include <memory>
#include <string>

#include "data/CharacterAnimState.h"
#include "engine/core/Object.h"
#include "frame/assets/Entity.h"

class Character;

namespace eng {
class SkeletonAnimator;
}

/// A figure gets the skeleton data of the character's type with the row's skin; the portrait is the sprite
/// the character table's resource column names.
class CharacterObject : public Entity {
public:
    static constexpr const char* TYPE_NAME = "CharacterObject";

    /// Once per object: finds the figure.
    bool Initialize() override;
    /// The bound model; null before Character::SetObject.
    Character* GetCharacter() const { return _character.get(); }
    /// Shows the character: its skeleton data and skin on the figure, re-initialised, playing its current
    /// state looping (or the portrait without a figure).
    void Set(std::shared_ptr<Character> character);
    /// Plays the state's animation with the looping, replacing what plays.
    void OnStateChanged(CharacterAnimState state, bool loop);
    /// Plays the named animation on track 0 of the figure, replacing what plays there; a figure without
    /// data or without that animation is logged and keeps what it shows.
    void PlayAnimation(std::string name, bool loop);
    const std::string& AnimationName() const { return _animationName; }
    bool IsLooping() const { return _loop; }
    /// The figure, found once per object; null when this view shows a portrait.
    eng::SkeletonAnimator* Figure();

protected:
    bool WantsUpdate() const override { return false; }

private:
    void ShowSkeleton(eng::SkeletonAnimator& figure);
    void ShowPortrait();

    std::shared_ptr<Character> _character;
    std::string _animationName;
    bool _loop = true;
    eng::SkeletonAnimator* _figure = nullptr;
    /// The component the figure is, so a destroyed figure is never used.
    eng::WeakRef<eng::Component> _figureOwner;
};
