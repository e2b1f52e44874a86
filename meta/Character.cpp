/*
 * Holds a character's table row and animation state and passes state changes to a weakly held
 * view. The state is kept here, not in the view, so a view bound later starts from it.
 */
#include "meta/Character.h"

#include "data/CharacterDataSO.h"
#include "data/CharacterProperty.h"
#include "data/DataManager.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/Prefs.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Enums.h"
#include "meta/CharacterObject.h"

Character::Character(int characterId) : _id(characterId) {
    if (DataManager* data = Main::Data())
        if (const CharacterDataSO* table = data->CharacterDataSo()) _prop = table->GetCharacter(characterId);
}

void Character::SetObject(CharacterObject* view, bool) {
    _object = view;
    // shared_from_this needs a shared_ptr to own this object already, so binding must not happen
    // in the constructor.
    if (view) view->Set(shared_from_this());
    if (!_prop) return;
    switch (_prop->characterType) {
    case CharacterType::Tamsel:
    case CharacterType::Pimsy:
    case CharacterType::Kelpa:
    case CharacterType::Customer:
        if (ActionLogPrefs* log = Prefs::TryGet<ActionLogPrefs>())
            log->RegisterCharacter(_prop->id);
        break;
    default:
        break;
    }
}

void Character::SetAnimState(CharacterAnimState state) {
    // Skipping an equal state keeps a running animation from restarting.
    if (state == _animState) return;
    _animState = state;
    if (CharacterObject* view = _object.Get()) view->OnStateChanged(state, true);
}

void Character::SetLooping(bool loop) {
    if (CharacterObject* view = _object.Get()) view->OnStateChanged(_animState, loop);
}
