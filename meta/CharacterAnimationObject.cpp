/*
 * Reports the placed figure's id to the action log on each enable.
 */
#include "meta/CharacterAnimationObject.h"

#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/Prefs.h"

void CharacterAnimationObject::OnEnable() {
    if (ActionLogPrefs* log = Prefs::TryGet<ActionLogPrefs>())
        log->RegisterCharacter(id);
}
