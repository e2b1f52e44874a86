/*
 * Flags the object's associated file in the controller; the writing happens at a later save.
 */
#include "data/Preference/PreferenceObjectBase.h"

#include "data/Preference/PreferenceController.h"

namespace Halvmark::Preference {

void PreferenceObjectBase::OnChanged() {
    PreferenceController::MarkAsSaveIsRequired(_associatedPreferenceKey);
}

} // namespace Halvmark::Preference
