#pragma once
/// The board scene's screen: the top bar, the top buttons, the order strip above the board and the bottom
/// bar, fitted to where the board lands on the screen.
#include <optional>

#include "board/scene/GameScene.h"
#include "ui/UI_Scene.h"

namespace eng {
class GameObject;
class RectTransform;
} // namespace eng
class UI_GameBottom;
class UI_OrderList;
class UI_TopButtons;

class UI_GameScene : public UI_Scene {
public:
    static constexpr std::string_view TYPE_NAME = "UI_GameScene";
    static constexpr int SORTING_ORDER = 6;
    /// Design height of the order strip, and the room under which the strip's content shrinks.
    static constexpr float BASIC_ORDER_HEIGHT = 380;
    static constexpr float MIN_ORDER_ROOM = 330;
    /// The strip hangs this far above the board's centre: the board's half height and a margin, in the
    /// board's world units.
    static constexpr float STRIP_OFFSET = 9.8f * GameScene::WORLD_PER_FITTER_UNIT;
    /// Share of the safe area's height the strip may reach; above it sits the top bar.
    static constexpr float TOP_LIMIT = 0.93f;
    static constexpr float BOTTOM_MARGIN = 35;
    static constexpr float BOTTOM_MAX_HEIGHT = 170;

    bool Initialize() override;
    /// Registers as the current scene screen on sort order 6 and sets the top bar, the top buttons, the order
    /// strip and the bottom bar up, in that order; the quest and booster popups open through this screen.
    void Set(GameScene* scene);
    /// Hangs the strip above the board, shrinks it when the room under the top bar is short, and fits the
    /// bottom bar into the room below the board.
    void SetPosition();

    GameScene* Scene() const { return _scene; }
    UI_TopButtons* TopButtons() const { return _topButtons; }
    UI_OrderList* OrderList() const { return _orderList; }
    UI_GameBottom* GameBottom() const { return _gameBottom; }

    /// The strip content's scale for `avail` canvas units of room: none (left as it is) from MIN_ORDER_ROOM
    /// up; below it avail / BASIC_ORDER_HEIGHT, never negative.
    static std::optional<float> StripScale(float avail);
    struct BottomFit {
        float height;
        std::optional<float> anchoredY;
    };
    /// The bar for `room` canvas units below the board (margin taken off): at most BOTTOM_MAX_HEIGHT high,
    /// centred in the room while the room is under twice its height; a negative room counts as none.
    static BottomFit FitBottom(float room);

    /// World position of a quest's cell on the current board screen's strip; none without one.
    static std::optional<eng::Vec3> CustomerQuestCellPosition(int questId);

    /// Lets the board scene open this screen and place it (once per process; calling again is harmless).
    static void Install();

private:
    GameScene* _scene = nullptr;
    UI_TopButtons* _topButtons = nullptr;
    UI_OrderList* _orderList = nullptr;
    UI_GameBottom* _gameBottom = nullptr;
};
