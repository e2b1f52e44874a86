#pragma once
/// The content of one preference file: its containers and its settings entry; the root of the file's graph.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/Preference/PreferenceContainer.h"
#include "data/Preference/PreferenceSettingSO.h"
#include "engine/serial/NrbfClass.h"

namespace Halvmark::Preference {

class PreferenceService {
public:
    using PreferenceFileInfo = PreferenceSettingSO::PreferenceFileInfo;
    using ContainerPtr = std::shared_ptr<PreferenceContainer>;

    PreferenceService() = default;
    /// A new empty service for this file.
    explicit PreferenceService(PreferenceFileInfo info) : _info(std::move(info)) {}

    const PreferenceFileInfo& Info() const { return _info; }
    void SetInfo(PreferenceFileInfo info) { _info = std::move(info); }
    /// The containers as of the last flush (the saved list that reading trusts).
    const std::vector<ContainerPtr>& Containers() const { return _prefContainers; }
    /// The working list.
    const std::vector<ContainerPtr>& ContainerList() const { return _prefContainerList; }

    /// The working list becomes the flushed containers (after reading, and when a file is cleared at start).
    void RebuildList();
    /// The first container of the working list with this hash, or null.
    ContainerPtr Find(int32_t hash) const;
    void Add(ContainerPtr container);
    /// The flushed containers become the working list; each live object writes fresh JSON text.
    void Flush();

    /// True when the stored file existed but could not be read: it must be kept aside before it is
    /// replaced. Not saved.
    bool IsDamaged() const { return _damaged; }
    void SetDamaged(bool damaged) { _damaged = damaged; }

    static const eng::NrbfClass<PreferenceService>& NrbfDescribe();

private:
    std::vector<ContainerPtr> _prefContainers;
    std::vector<ContainerPtr> _prefContainerList;
    PreferenceFileInfo _info;
    bool _damaged = false;
};

} // namespace Halvmark::Preference
