#pragma once
/// A reward track popup: a scrolling row of cells built from a parade table, claimed strictly one after the
/// other, scrolling to the current cell after each claim.
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "miniboard/parade/CellState.h"
#include "ui/UI_Popup.h"

namespace eng {
class Transform;
}
class ParadeCellProperty;
class ParadeDataSO;
class UI_Parade_Cell;
class UI_Parade_Cell_Purchase;
class UI_ScrollView;

class UI_Parade_Body : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Parade_Body";
    static constexpr double SCROLL_DELAY = 0.2;
    static constexpr float SCROLL_DURATION = 0.4f;

    bool Initialize() override;

    /// Index of the current cell in the table; the cells before it are claimed.
    virtual int Progress() const { return _progress; }
    virtual void SetProgress(int progress) { _progress = progress; }

    /// Rebuilds the cells from the table; the children present at initialisation stay.
    void GenerateCells();
    CellState GetCellState(int index) const;
    void RefreshCellStates();
    /// A free or ad cell was claimed: the track moves on.
    void OnClaimed();
    /// A paid cell's purchase was granted (the grant moved the track on).
    void OnPurchaseGranted();
    /// After 0.2 s, brings the current cell into view; a newer scroll or closing the popup cancels it.
    void ScrollToCurrentCell();
    /// A paid cell starts the purchase of its product.
    virtual void OnPurchaseStarted(const std::string& sku) {}

    const std::vector<UI_Parade_Cell*>& Cells() const { return _cells; }
    const ParadeDataSO* Table() const { return dataSo.get(); }
    /// Scrolls that ran to the end, not cancelled.
    int ScrollsFinished() const { return _scrollsFinished; }

    /// Template settings: the table's name, and whether each new cell goes before the earlier ones.
    std::string table;
    bool isReverse = false;

protected:
    void OnDisable() override;
    void OnDestroy() override;

    std::shared_ptr<ParadeDataSO> dataSo;

private:
    eng::Task<> ScrollRoutine();
    void CancelScroll();

    int _progress = 0;
    eng::Transform* _root = nullptr;
    UI_Parade_Cell* _freeCell = nullptr;
    UI_Parade_Cell_Purchase* _purchaseCell = nullptr;
    UI_Parade_Cell* _adCell = nullptr;
    int _excludeChildNum = 0;
    std::vector<UI_Parade_Cell*> _cells;
    /// The row of each cell.
    std::vector<std::shared_ptr<const ParadeCellProperty>> _cellRows;
    UI_ScrollView* _scrollView = nullptr;
    std::unique_ptr<eng::CancellationSource> _scrollCts;
    int _scrollsFinished = 0;
};
