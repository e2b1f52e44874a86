/*
 * Groups dialogue lines by their key, keeping the order in which they were added within each key.
 */
#include "data/CutsceneDataSO.h"

void CutsceneDataSO::Clear() {
    properties.Clear();
}

void CutsceneDataSO::AddItem(std::shared_ptr<ICsvGenerate> item) {
    auto line = std::dynamic_pointer_cast<CutsceneProperty>(item);
    if (!line) return;
    // The key is read before push_back takes over the pointer.
    properties[line->GetKey()].push_back(std::move(line));
}

const CutsceneDataSO::Lines* CutsceneDataSO::GetProperty(std::string_view key) const {
    return properties.Find(std::string(key));
}
