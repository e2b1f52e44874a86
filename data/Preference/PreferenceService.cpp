/*
 * Keeps two lists of the same shared containers. Find and Add work on one, while Flush copies it
 * over the other before letting each container flush itself. RebuildList goes the opposite way and
 * drops null entries, so it has to run after a read before Find can see what was read.
 */
#include "data/Preference/PreferenceService.h"

#include "data/Preference/PreferenceLibrary.h"

namespace Halvmark::Preference {

void PreferenceService::RebuildList() {
    _prefContainerList.clear();
    for (const ContainerPtr& c : _prefContainers)
        if (c) _prefContainerList.push_back(c);
}

PreferenceService::ContainerPtr PreferenceService::Find(int32_t hash) const {
    for (const ContainerPtr& c : _prefContainerList)
        if (c && c->Hash() == hash) return c;
    return nullptr;
}

void PreferenceService::Add(ContainerPtr container) {
    _prefContainerList.push_back(std::move(container));
}

void PreferenceService::Flush() {
    // Copies pointers, null ones included, so the check below is needed.
    _prefContainers = _prefContainerList;
    for (const ContainerPtr& c : _prefContainers)
        if (c) c->Flush();
}

const eng::NrbfClass<PreferenceService>& PreferenceService::NrbfDescribe() {
    static const auto c =
        eng::NrbfClass<PreferenceService>("Halvmark.Preference.PreferenceService", PREFERENCE_LIBRARY)
            .Field("_prefContainers", &PreferenceService::_prefContainers, eng::NrbfAsArray{})
            .Field("_prefContainerList", &PreferenceService::_prefContainerList)
            .Field("<Info>k__BackingField", &PreferenceService::_info);
    return c;
}

} // namespace Halvmark::Preference
