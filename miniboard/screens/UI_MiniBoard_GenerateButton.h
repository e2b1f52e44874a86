#pragma once
/// The board popup's button that shows the highest stored event item with its count and, on a tap or while
/// held, moves one of them from the event's item storage onto the board.
#include "data/MiniBoardEventType.h"
#include "engine/core/Object.h"
#include "ui/UI_Button.h"

class MiniBoardEventPrefs;
class UI_Image;
class UI_MiniBoard_Board;
class UI_Text;

class UI_MiniBoard_GenerateButton : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MiniBoard_GenerateButton";
    static constexpr float HOLD_DELAY = 0.5f;
    static constexpr float HOLD_INTERVAL = 0.1f;

    /// First call only: the icon and count, the click and hold, and the refresh on OnMiniBoardUpdated.
    bool Initialize() override;
    void Set(UI_MiniBoard_Board* board);
    /// The highest stored level (level 1 with 0 when nothing is stored) and its count.
    void UpdateUI();
    /// Spawns one item of the highest stored level into the first empty cell; only a spawn that happened
    /// takes the item out of the storage.
    void OnButton();

protected:
    void OnDestroy() override;

private:
    UI_Image* _iconImage = nullptr;
    UI_Text* _qtyText = nullptr;
    eng::WeakRef<UI_MiniBoard_Board> _uiBoard;
    MiniBoardEventType _type = MiniBoardEventType::None;
    MiniBoardEventPrefs* _prefs = nullptr;
};
