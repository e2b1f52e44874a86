#pragma once
/// Makes a container show exactly one cell per data item: reuses the cells already under it, copies a cell
/// when there are more items than cells, names them "cell_{i}", hands each its item and hides the rest.
/// Leading and trailing children that are not cells are left alone.
#include <fmt/format.h>

#include <functional>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/UI.h"

class GenerateCellsFromData {
public:
    /// cellRootIdx: leading children that are not cells; excludeFromEndCount: trailing ones.
    explicit GenerateCellsFromData(int cellRootIdx = 0, int excludeFromEndCount = 0)
        : _cellRootIdx(cellRootIdx), _excludeFromEndCount(excludeFromEndCount) {}

    /// The cells made, in item order (shorter than the items when some were skipped or no cell could be
    /// made).
    template <class TData, class TCell>
    std::vector<TCell*> GenerateUI(const std::vector<TData>& collection, eng::Transform* rootCell,
                                   std::function<void(const TData&, TCell*)> initializeCell = {},
                                   std::function<void(TCell*)> unInitializeCell = {}) const;

    /// The same for cells that are scene objects.
    template <class TData, class TCell>
    std::vector<TCell*> Generate(const std::vector<TData>& collection, eng::Transform* rootCell,
                                 std::function<void(const TData&, TCell*)> initializeCell = {},
                                 std::function<void(TCell*)> unInitializeCell = {}) const {
        return GenerateUI<TData, TCell>(collection, rootCell, std::move(initializeCell),
                                        std::move(unInitializeCell));
    }
    /// `count` cells without data: the slots present are reused, more are copied from the first slot (the
    /// template of its pool key, else the one its name gave before this fill); the slots past `count` are
    /// hidden. Empty, with an error, when copies are needed and there is no slot.
    std::vector<eng::Transform*> Generate(eng::Transform* rootCell, int count) const;

    /// The first cell slot, in child order, whose object carries a TCell.
    template <class TCell> TCell* FindFirstValidTemplateUI(eng::Transform* rootCell) const;
    template <class TCell> TCell* FindFirstValidTemplate(eng::Transform* rootCell) const {
        return FindFirstValidTemplateUI<TCell>(rootCell);
    }

    /// How a new cell is made from a template cell under a parent; the default builds again the prefab the
    /// template cell was built from, else the one its pool key names, else the cell class's name. Null when
    /// it cannot.
    static inline std::function<eng::GameObject*(eng::GameObject* templateCell, eng::GameObject* parent,
                                                 std::string_view cellType)>
        copyCell;
    static eng::GameObject* Copy(eng::GameObject* templateCell, eng::GameObject* parent,
                                 std::string_view cellType);

private:
    /// Places a copy as the cell of position i: scale 1, local position zero, after the earlier cells.
    void PlaceCopy(eng::GameObject* copy, int i) const;

    int _cellRootIdx;
    int _excludeFromEndCount;
};

template <class TCell>
TCell* GenerateCellsFromData::FindFirstValidTemplateUI(eng::Transform* rootCell) const {
    if (!rootCell) return nullptr;
    const int end = rootCell->ChildCount() - _excludeFromEndCount;
    for (int i = _cellRootIdx; i < end; ++i)
        if (TCell* cell = rootCell->GetChild(i)->GetGameObject()->template GetComponent<TCell>()) return cell;
    return nullptr;
}

template <class TData, class TCell>
std::vector<TCell*>
GenerateCellsFromData::GenerateUI(const std::vector<TData>& collection, eng::Transform* rootCell,
                                  std::function<void(const TData&, TCell*)> initializeCell,
                                  std::function<void(TCell*)> unInitializeCell) const {
    std::vector<TCell*> cells;
    if (!rootCell) return cells;
    const int n = int(collection.size());
    const int available = rootCell->ChildCount() - (_cellRootIdx + _excludeFromEndCount);
    cells.reserve(size_t(n));
    TCell* templateCell = nullptr;
    for (int i = 0; i < n; ++i) {
        TCell* cell = nullptr;
        if (i < available) {
            eng::GameObject* slot = rootCell->GetChild(_cellRootIdx + i)->GetGameObject();
            cell = slot->template GetComponent<TCell>();
            if (!cell) {
                eng::Log::WarningF("Child at index {} does not have component {}", _cellRootIdx + i,
                                   UiTypeName<TCell>());
                continue;
            }
            if (!templateCell) templateCell = cell;
        } else {
            if (!templateCell) templateCell = FindFirstValidTemplateUI<TCell>(rootCell);
            if (!templateCell) {
                eng::Log::ErrorF("No valid template found with component {}", UiTypeName<TCell>());
                break;
            }
            eng::GameObject* templateObject = templateCell->GetGameObject();
            eng::GameObject* parent = templateObject->Parent();
            eng::GameObject* copy = Copy(templateObject, parent, UiTypeName<TCell>());
            cell = copy ? copy->template GetComponent<TCell>() : nullptr;
            if (!cell) break;
            PlaceCopy(copy, i);
        }
        eng::GameObject* go = cell->GetGameObject();
        go->SetName(fmt::format("cell_{}", i));
        go->SetActive(true);
        cells.push_back(cell);
        if (initializeCell) initializeCell(collection[size_t(i)], cell);
    }
    for (int k = n; k < available; ++k) {
        eng::GameObject* slot = rootCell->GetChild(_cellRootIdx + k)->GetGameObject();
        slot->SetActive(false);
        if (unInitializeCell)
            if (TCell* cell = slot->template GetComponent<TCell>()) unInitializeCell(cell);
    }
    return cells;
}
