/*
 * Marks the record's slot dirty by key; a key without a slot is ignored.
 */
#include "data/Prefs/PrefData.h"

#include "data/Prefs/PrefSystem.h"

void PrefData::OnChanged() {
    PrefSystem::OnChanged(_key);
}
