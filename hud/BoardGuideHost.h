#pragma once
/// The board scene's side of the content guides (energy booster unlocks, bubble tutorial): the board screen's
/// buttons, the board's cells and the tutorial spotlight.
#include <functional>
#include <memory>
#include <optional>

#include "board/scene/ContentGuideHost.h"

class Item;

/// The board tutorial installs one for its board scene's life. The booster button belongs to the top buttons:
/// its point is read from "HUD_TopButtons/button_EnergyBooster"; setting its level and refreshing the top
/// buttons go through the hooks below until the top buttons fill them.
class BoardGuideHost : public ContentGuideHost {
public:
    static constexpr const char* BOOSTER_BUTTON = "button_EnergyBooster";

    /// Shows the booster button at a level (1 to 3). Unset: the button object is shown as it is.
    static inline std::function<void(int level)> setBoosterButton;
    /// Rebuilds the top buttons. Unset: nothing.
    static inline std::function<void()> refreshTopButtons;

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
