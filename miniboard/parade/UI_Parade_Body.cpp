/*
 * Builds a reward track from a table and walks it one cell at a time. One number, Progress(),
 * drives it: cell states and the scroll target are derived from it, and a subclass may keep it
 * elsewhere by overriding it with SetProgress. Initialize finds the templates and the content root
 * before GenerateCells copies cells from the table's rows; a claim then raises the progress, sets
 * the cells anew and scrolls.
 */
#include "miniboard/parade/UI_Parade_Body.h"

#include <fmt/format.h>

#include "data/LoadTable.h"
#include "data/ParadeDataSO.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/Utilities.h"
#include "miniboard/parade/UI_Parade_Cell.h"
#include "miniboard/parade/UI_Parade_Cell_Purchase.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/UI_ScrollView.h"

namespace {

template <class T> T* HiddenTemplate(eng::GameObject* root, const char* name) {
    T* cell = Extensions::FindChild<T>(root, name);
    if (cell) cell->GetGameObject()->SetActive(false);
    return cell;
}

} // namespace

bool UI_Parade_Body::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    if (!table.empty()) {
        dataSo = LoadTable<ParadeDataSO>(table);
        if (!dataSo) eng::Log::ErrorF("[UI_Parade_Body] no parade table '{}'", table);
    }
    _scrollView = Extensions::FindChild<UI_ScrollView>(go, "ScrollView");
    eng::RectTransform* content = _scrollView ? _scrollView->Content() : nullptr;
    _root = content ? &content->GetTransform() : nullptr;
    _freeCell = HiddenTemplate<UI_Parade_Cell>(go, "cell_Free");
    _purchaseCell = HiddenTemplate<UI_Parade_Cell_Purchase>(go, "cell_Purchase");
    _adCell = HiddenTemplate<UI_Parade_Cell>(go, "cell_Ad");
    // Counted before cells are made, so that what the asset already holds under the content
    // survives a rebuild. With 3 children here, generated cells start at child index 3.
    _excludeChildNum = _root ? _root->ChildCount() : 0;
    return true;
}

void UI_Parade_Body::GenerateCells() {
    Initialize();
    if (_root) {
        // The old cells leave at the end of the frame; hidden now, they neither show nor take taps.
        for (int i = _root->ChildCount() - 1; i >= _excludeChildNum; --i)
            _root->GetChild(i)->GetGameObject()->SetActive(false);
        Utilities::DestroyAllChildren(_root, _excludeChildNum);
    }
    _cells.clear();
    _cellRows.clear();
    if (!dataSo || !_root) return;
    for (size_t i = 0; i < dataSo->properties.size(); ++i) {
        const std::shared_ptr<ParadeCellProperty>& row = dataSo->properties[i];
        if (!row) continue;
        UI_Parade_Cell* templateCell = nullptr;
        switch (row->cellType) {
        case ParadeCellType::Ad:
            templateCell = _adCell;
            break;
        case ParadeCellType::Purchase:
            templateCell = _purchaseCell;
            break;
        default:
            templateCell = _freeCell;
            break;
        }
        if (!templateCell) continue;
        eng::GameObject* copy = GenerateCellsFromData::Copy(
            templateCell->GetGameObject(), _root->GetGameObject(), templateCell->GetGameObject()->GetName());
        // A paid cell is found through its base type as well, and the virtual Set below then runs
        // its own version.
        UI_Parade_Cell* cell = copy ? copy->GetComponent<UI_Parade_Cell>() : nullptr;
        if (!cell) continue;
        // A new cell goes right behind the kept children, so rows 0, 1, 2 stand as 2, 1, 0 among
        // them; _cells keeps the table order, which the states rely on.
        if (isReverse) copy->GetTransform().SetSiblingIndex(_excludeChildNum);
        const int position = int(_cells.size());
        _cells.push_back(cell);
        _cellRows.push_back(row);
        copy->SetActive(true);
        copy->SetName(fmt::format("cell_{}", i));
        cell->Place(this, position);
        // Removing first keeps the handler registered once; a second registration would move the
        // track two cells per claim.
        cell->onCellClaimed.Remove(this, &UI_Parade_Body::OnClaimed);
        cell->onCellClaimed.Add(this, &UI_Parade_Body::OnClaimed);
        cell->Set(GetCellState(position), row, dataSo->key);
    }
}

// With progress 2, cells 0 and 1 are Claimed, 2 is Ready and 3 onwards are Lock; once the progress
// equals the number of cells, none is Ready.
CellState UI_Parade_Body::GetCellState(int index) const {
    const int progress = Progress();
    if (index == progress) return CellState::Ready;
    return index < progress ? CellState::Claimed : CellState::Lock;
}

void UI_Parade_Body::RefreshCellStates() {
    if (!dataSo) return;
    for (size_t i = 0; i < _cells.size(); ++i)
        _cells[i]->Set(GetCellState(int(i)), _cellRows[i], dataSo->key);
}

void UI_Parade_Body::OnClaimed() {
    // The progress goes first, because the states and the scroll target below are read from it.
    SetProgress(Progress() + 1);
    RefreshCellStates();
    ScrollToCurrentCell();
}

void UI_Parade_Body::OnPurchaseGranted() {
    // Raising the progress here as well would skip a cell.
    RefreshCellStates();
    ScrollToCurrentCell();
}

void UI_Parade_Body::ScrollToCurrentCell() {
    const int progress = Progress();
    // A finished track has its progress past the last cell, so there is nothing to scroll to.
    if (!_scrollView || progress < 0 || progress >= int(_cells.size())) return;
    if (!GetGameObject()->ActiveInHierarchy()) return;
    CancelScroll();
    _scrollCts = std::make_unique<eng::CancellationSource>();
    eng::Task<> routine = ScrollRoutine();
    routine.StopOn(_scrollCts->Token());
    routine.Forget("UI_Parade_Body scroll");
}

eng::Task<> UI_Parade_Body::ScrollRoutine() {
    co_await eng::Delay(SCROLL_DELAY);
    _scrollView->RefreshLayoutDelayed();
    co_await eng::NextFrame();
    // Read again after the waits, as a claim or a rebuild may have changed the progress or the
    // cells meanwhile.
    const int progress = Progress();
    if (progress < 0 || progress >= int(_cells.size())) co_return;
    eng::Transform* target = &_cells[size_t(progress)]->GetTransform();
    const eng::ScrollRect* rect = _scrollView->ScrollRect();
    if (rect && rect->Horizontal())
        _scrollView->ScrollToChildHorizontal(target, SCROLL_DURATION, eng::Ease::OutBack);
    else
        _scrollView->ScrollToChild(target, SCROLL_DURATION, eng::Ease::OutBack);
    ++_scrollsFinished;
}

void UI_Parade_Body::CancelScroll() {
    if (!_scrollCts) return;
    _scrollCts->Cancel();
    _scrollCts.reset();
}

void UI_Parade_Body::OnDisable() {
    UI_Popup::OnDisable();
    CancelScroll();
}

void UI_Parade_Body::OnDestroy() {
    // The routine uses this popup's members after its waits, so it is stopped before the base
    // class tears down.
    CancelScroll();
    UI_Popup::OnDestroy();
}
