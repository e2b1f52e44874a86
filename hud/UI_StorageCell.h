#pragma once
/// The storage cell of the order strip: rewarded board items waiting to be placed, shown while there are
/// any; a tap puts the top one on the board.
#include "engine/tween/TweenHandle.h"
#include "ui/UI_Button.h"

class Board;
class ItemStoragePrefs;
class UI_Image;
class UI_Text;

class UI_StorageCell : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_StorageCell";
    /// The board cell the placement starts its search from: column 0, the top row.
    static constexpr int SPAWN_X = 0;
    static constexpr int SPAWN_Y = 8;
    static constexpr float ICON_SCALE_DURATION = 0.3f;

    bool Initialize() override;
    /// Takes the storage record and the board, follows the record's display changes and shows the stack.
    void Set();
    /// Hidden when empty; otherwise the stack size and the top item's sprite, scaling in.
    void OnAddedItem();
    /// Places the top item from the top-left cell outwards; a full board keeps it (the board's toast).
    void OnButton();

protected:
    void OnDestroy() override;

private:
    /// Pops top entries that name no item of the table (a damaged save), so they hide nothing below them.
    void DropUnknownEntries();

    ItemStoragePrefs* _prefs = nullptr;
    Board* _board = nullptr;
    UI_Image* _icon = nullptr;
    UI_Text* _qtyText = nullptr;
    eng::TweenHandle _scaleTween;
};
