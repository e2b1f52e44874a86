#pragma once
/// A story character or customer: its table row and the animation state it shows on its bound view.
#include <memory>

#include "data/CharacterAnimState.h"
#include "engine/core/Object.h"

class CharacterObject;
class CharacterProperty;

/// Made with std::make_shared so that a view can keep the model it shows.
class Character : public std::enable_shared_from_this<Character> {
public:
    explicit Character(int characterId);

    int Id() const { return _id; }
    /// The character table's row (the table's fallback row for an unknown id); null without a table.
    const CharacterProperty* Prop() const { return _prop; }
    /// Binds the view, which shows the character in its current state. The story characters and the
    /// customers count as met in the collection. The looping argument changes nothing: callers set the
    /// looping after the state.
    void SetObject(CharacterObject* view, bool isLooping);
    CharacterObject* Object() const { return _object.Get(); }

    CharacterAnimState AnimState() const { return _animState; }
    /// A changed state is stored and played looping on the bound view; an unchanged one does nothing.
    void SetAnimState(CharacterAnimState state);
    /// Replays the current state on the bound view with this looping.
    void SetLooping(bool loop);

private:
    int _id = 0;
    const CharacterProperty* _prop = nullptr;
    eng::WeakRef<CharacterObject> _object;
    CharacterAnimState _animState = CharacterAnimState::A_Idle01;
};
