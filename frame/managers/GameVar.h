#pragma once
/// Named sorting orders of item views and scene canvases.

class GameVar {
public:
    /// A selected item view.
    static constexpr int ITEM_SELECT = 3;
    /// An item view at rest.
    static constexpr int ITEM_UN_SELECT = 1;
    /// An item view being dragged or acting.
    static constexpr int ITEM_ACTION = 9;
    /// Canvas of the board-scene screen.
    static constexpr int GAMESCENE_ORDER = 6;
    /// Canvas of the decoration-scene screen.
    static constexpr int METASCENE_ORDER = 100;
    /// An item view flying off the board when a customer-quest item is handed in.
    static constexpr int MOVE_ORDER = 300;
};
