#pragma once
/// What the content guides (energy booster unlocks, bubble tutorial) need of the board scene: its screen's
/// buttons, its cells and the tutorial spotlight.
#include <functional>
#include <optional>
#include <string>

#include "board/scene/FocusTarget.h"
#include "engine/base/Math.h"

class Cell;

/// The board scene hands one to GameContentsManager::SetGuideHost when its screen is built and takes it back
/// (null) when the scene goes. A point query answers nullopt when its element is missing; the guides then do
/// nothing. Cells are only passed through, never read by the guides.
class ContentGuideHost {
public:
    virtual ~ContentGuideHost() = default;

    /// Screen point of the top bar's energy-booster button; nullopt without the board screen, its top
    /// buttons or the button.
    virtual std::optional<eng::Vec2> BoosterButtonPoint() = 0;
    /// Sets the booster button to a level (1 to 3) and shows it.
    virtual void SetBoosterButton(int level) = 0;
    /// Refreshes the top buttons (the booster button shows only once the double booster is unlocked).
    virtual void RefreshTopButtons() = 0;

    /// Screen point of the bottom bar's diamond bubble-unlock button; nullopt when missing.
    virtual std::optional<eng::Vec2> BubbleButtonPoint() = 0;
    /// Free mode: the button's price reads free and pressing costs nothing.
    virtual void SetBubbleButtonFree() = 0;
    /// Presses the button: opens the selected item's bubble.
    virtual void ClickBubbleButton() = 0;

    /// Screen point of the cell's view; nullopt when it has none.
    virtual std::optional<eng::Vec2> CellScreenPoint(const Cell* cell) = 0;
    virtual bool CellHasItem(const Cell* cell) = 0;
    /// Makes the cell's item the board input's current selection.
    virtual void SelectCellItem(const Cell* cell) = 0;
    /// Whether the board input's current selection exists and its item is in a bubble.
    virtual bool CurrentItemInBubble() = 0;
    /// Calls onRemoved once when the item now on the cell is removed; replaces an earlier watch.
    virtual void WatchItemRemoved(const Cell* cell, std::function<void()> onRemoved) = 0;
    /// Drops the watch, if any (also from inside its own call).
    virtual void UnwatchItemRemoved() = 0;

    /// The spotlight, one at a time: opening replaces the current one; the setters act on the current one.
    virtual void OpenFocus(const FocusTarget& target) = 0;
    virtual void SetFocusHit(bool on) = 0;
    virtual void SetPointer(eng::Vec2 screenPoint, PointerAnimation animation) = 0;
    /// Allows closing by a tap on the dim (after its delay).
    virtual void SetCanClose(bool canClose) = 0;
    virtual void CloseFocus() = 0;
    /// The current scene's game state back to playing.
    virtual void ReturnToPlaying() = 0;
    /// A pooled one-line toast with background at a sorting order.
    virtual void ShowToast(const std::string& message, int order) = 0;
};
