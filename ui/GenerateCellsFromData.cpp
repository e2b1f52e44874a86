/*
 * Holds the part of cell filling that does not depend on the cell class: copying a cell, placing
 * the copy, and the Generate overload that takes a bare count. Generate goes through the positions
 * in order, takes the slot already there or has Copy make one, then hides the slots left over.
 * GenerateUI uses the same Copy and PlaceCopy.
 */
#include "ui/GenerateCellsFromData.h"

#include "engine/assets/PrefabOrigin.h"
#include "engine/assets/Prefabs.h"

eng::GameObject* GenerateCellsFromData::Copy(eng::GameObject* templateCell, eng::GameObject* parent,
                                             std::string_view cellType) {
    // An installed copyCell replaces the whole key lookup, and its result goes to the caller as it
    // is, null included.
    if (copyCell) return copyCell(templateCell, parent, cellType);
    std::string key(cellType);
    if (const auto* origin = templateCell->GetComponent<eng::PrefabOrigin>()) {
        key = origin->Key();
    } else {
        for (UI* ui : templateCell->GetComponents<UI>())
            if (!ui->PoolKey().empty()) {
                key = ui->PoolKey();
                break;
            }
    }
    if (!eng::Prefabs::GetTemplate(key)) {
        eng::Log::ErrorF("[GenerateCellsFromData] cannot copy '{}': there is no template '{}'",
                         templateCell->GetName(), key);
        return nullptr;
    }
    return eng::Prefabs::Instantiate(key, parent);
}

void GenerateCellsFromData::PlaceCopy(eng::GameObject* copy, int i) const {
    eng::Transform& t = copy->GetTransform();
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0, 0});
    // Puts the copy before any trailing children: with _cellRootIdx 1, position 3 gets sibling
    // index 4.
    t.SetSiblingIndex(_cellRootIdx + i);
}

std::vector<eng::Transform*> GenerateCellsFromData::Generate(eng::Transform* rootCell, int count) const {
    std::vector<eng::Transform*> cells;
    if (!rootCell) return cells;
    // Six children with 1 leading and 2 trailing leave 3 slots. The number is taken before copies
    // add children, and zero or less means there is nothing to copy from.
    const int available = rootCell->ChildCount() - (_cellRootIdx + _excludeFromEndCount);
    // Copies are made from the template the first slot was named after before this fill renames it.
    eng::GameObject* first = available > 0 ? rootCell->GetChild(_cellRootIdx)->GetGameObject() : nullptr;
    const std::string templateName = first ? first->GetName() : std::string();
    for (int i = 0; i < count; ++i) {
        eng::GameObject* cell = nullptr;
        if (i < available) {
            cell = rootCell->GetChild(_cellRootIdx + i)->GetGameObject();
        } else {
            if (available <= 0) {
                eng::Log::ErrorF("[GenerateCellsFromData] no cell to copy under '{}'",
                                 rootCell->GetGameObject()->GetName());
                break;
            }
            cell = Copy(first, first->Parent(), templateName);
            // A failed copy ends the fill; the cells made so far are still returned.
            if (!cell) break;
            PlaceCopy(cell, i);
        }
        cell->SetName(fmt::format("cell_{}", i));
        cell->SetActive(true);
        cells.push_back(&cell->GetTransform());
    }
    // Surplus slots are deactivated, not destroyed, so a later, larger fill can use them again.
    for (int k = count; k < available; ++k)
        rootCell->GetChild(_cellRootIdx + k)->GetGameObject()->SetActive(false);
    return cells;
}
