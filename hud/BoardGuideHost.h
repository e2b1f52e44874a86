#pragma once
/// The board scene's side of the content guides (energy booster unlocks, bubble tutorial): the board screen's
/// buttons, the board's cells and the tutorial spotlight.
#include <functional>
#include <memory>
#include <optional>

#include "board/scene/ContentGuideHost.h"

class Item;

/// The board tutorial installs one for its board scene's life. The booster button is the top buttons' own.
class BoardGuideHost : public ContentGuideHost {
public:
    ~BoardGuideHost() override;

    std::optional<eng::Vec2> BoosterButtonPoint() override;
    void SetBoosterButton(int level) override;
    void RefreshTopButtons() override;
    std::optional<eng::Vec2> BubbleButtonPoint() override;
    void SetBubbleButtonFree() override;
    void ClickBubbleButton() override;
    std::optional<eng::Vec2> CellScreenPoint(const Cell* cell) override;
    bool CellHasItem(const Cell* cell) override;
    void SelectCellItem(const Cell* cell) override;
    bool CurrentItemInBubble() override;
    void WatchItemRemoved(const Cell* cell, std::function<void()> onRemoved) override;
    void UnwatchItemRemoved() override;
    void OpenFocus(const FocusTarget& target) override;
    void SetFocusHit(bool on) override;
    void SetPointer(eng::Vec2 screenPoint, PointerAnimation animation) override;
    void SetCanClose(bool canClose) override;
    void CloseFocus() override;
    void ReturnToPlaying() override;
    void ShowToast(const std::string& message, int order) override;

private:
    std::weak_ptr<Item> _watched;
    std::function<void()> _onRemoved;
};
