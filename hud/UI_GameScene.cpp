/*
 * Opens the board scene's screen and lays it out around the board. Install fills the hooks of
 * GameScene: one finds or opens the screen and runs Set, the other runs SetPosition on the screen
 * opened last. SetPosition projects a point above and a point below the board onto the screen and
 * turns the room beyond them into canvas units. StripScale and FitBottom then decide sizes from
 * that room by arithmetic alone, without touching any object.
 */
#include "hud/UI_GameScene.h"

#include <algorithm>

#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/orders/CustomerQuestManager.h"
#include "board/scene/BoardServices.h"
#include "board/scene/GameContentsManager.h"
#include "board/views/BoardObject.h"
#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Extensions.h"
#include "hud/ItemCollector.h"
#include "hud/UI_CustomerQuest.h"
#include "hud/UI_CustomerQuestCell.h"
#include "hud/UI_EnergyBooster.h"
#include "hud/UI_GameBottom.h"
#include "hud/UI_OrderList.h"
#include "hud/UI_TopButtons.h"
#include "hud/UI_TopInfo.h"
#include "ui/UI_ScrollView.h"
#include "ui/UIManager.h"

bool UI_GameScene::Initialize() {
    if (!UI_Scene::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _topButtons = Extensions::FindChild<UI_TopButtons>(go, "HUD_TopButtons");
    _orderList = Extensions::FindChild<UI_OrderList>(go, "HUD_Order");
    _gameBottom = Extensions::FindChild<UI_GameBottom>(go, "HUD_GameBottom");
    // The top bar is handed to the base class, so Set reaches it through _topHud and this class
    // has no field for it.
    SetTopHud(Extensions::FindChild<UI_TopInfo>(go, "HUD_TopInfo"));
    return true;
}

void UI_GameScene::Set(GameScene* scene) {
    // Has to come first: the Set calls at the end go through the pointers it finds.
    Initialize();
    _scene = scene;
    if (SceneManagerEx* scenes = Main::Scene()) scenes->SetSceneUI(this);
    if (_canvas) _canvas->SetSortingOrder(SORTING_ORDER);
    // The callback holds no screen and looks the UIManager up when it is called, so it does not
    // depend on this screen still being alive.
    if (CustomerQuestManager* quests = Main::CustomerQuest())
        quests->SetOpenQuestPopup([](int questId, bool isStart) {
            if (UIManager* ui = Main::UI())
                ui->OpenPopup<UI_CustomerQuest>(
                    [questId, isStart](UI_CustomerQuest* popup) { popup->Set(questId, isStart); });
        });
    if (GameContentsManager* contents = Main::GameContents())
        contents->SetOpenEnergyBooster([](int level) {
            if (UIManager* ui = Main::UI())
                ui->OpenPopup<UI_EnergyBooster>([level](UI_EnergyBooster* popup) { popup->Set(level); });
        });
    if (_topHud) _topHud->Set();
    if (_topButtons) _topButtons->Set();
    if (_orderList) _orderList->Set();
    if (_gameBottom) _gameBottom->Set();
}

std::optional<eng::Vec3> UI_GameScene::CustomerQuestCellPosition(int questId) {
    SceneManagerEx* scenes = Main::Scene();
    // The cast gives null while the current scene's screen is of another class, and the answer is
    // then none.
    auto* screen = scenes ? dynamic_cast<UI_GameScene*>(scenes->SceneUI()) : nullptr;
    UI_OrderList* strip = screen ? screen->OrderList() : nullptr;
    UI_CustomerQuestCell* cell = strip ? strip->GetCustomerQuestCell(questId) : nullptr;
    // A cell that exists but is hidden, by itself or through a parent, counts as none, so a caller
    // never gets the position of something the player cannot see.
    if (!cell || !cell->GetGameObject()->ActiveInHierarchy()) return std::nullopt;
    return cell->GetTransform().Position();
}

std::optional<float> UI_GameScene::StripScale(float avail) {
    // The test divides by 330 and the scale by 380, so the size steps down at the limit: 330 gives
    // none, 329 gives 329 / 380, about 0.87, and -20 gives 0.
    if (avail / MIN_ORDER_ROOM >= 1) return std::nullopt;
    return std::max(avail, 0.0f) / BASIC_ORDER_HEIGHT;
}

UI_GameScene::BottomFit UI_GameScene::FitBottom(float room) {
    const float h = std::max(room, 0.0f);
    // Room 400 gives height 170 and no position, as 170 is not above 200. Room 300 gives height
    // 170 at y 150, and room 100 gives height 100 at y 50. Room 0 gives height 0 and no position.
    BottomFit fit{std::min(h, BOTTOM_MAX_HEIGHT), std::nullopt};
    if (fit.height > h / 2) fit.anchoredY = h / 2;
    return fit;
}

void UI_GameScene::SetPosition() {
    BoardManager* boards = Main::Board();
    Board* board = boards ? boards->GetBoard() : nullptr;
    BoardObject* view = board ? board->Object() : nullptr;
    ScreenManager* screens = Main::Screen();
    eng::Camera* camera = screens ? screens->Camera() : nullptr;
    // Without a board view, a camera or a canvas there is nothing to measure against, and the
    // layout stays as it was.
    if (!view || !camera || !_canvas) return;

    const eng::Vec3 p = view->GetTransform().Position();
    // The same offset is used up and down, so the bar's room starts as far below the board's
    // centre as the strip hangs above it.
    const eng::Vec3 top = camera->WorldToScreenPoint(p + eng::Vec3{0, STRIP_OFFSET, 0});
    const eng::Vec3 bottom = camera->WorldToScreenPoint(p + eng::Vec3{0, -STRIP_OFFSET, 0});
    const eng::Rect safe = eng::Platform::SafeArea();
    // Dividing by this turns screen pixels into canvas units; the floor keeps the divisions below
    // finite when the canvas reports a scale of 0.
    const float k = std::max(_canvas->ScaleFactor(), 0.0001f);

    if (_orderList) {
        if (auto* canvasRect = GetGameObject()->GetComponent<eng::RectTransform>()) {
            eng::Vec2 local;
            // If the point cannot be converted, the strip keeps its place rather than moving to an
            // unset position.
            if (canvasRect->ScreenToLocal(top.XY(), _canvas->ScreenCamera(), local))
                _orderList->GetTransform().SetLocalPosition({local.x, local.y, 0});
        }
        // With safe.y 0, safe.h 2000, top.y 1400 and k 2 this is (1860 - 1400) / 2 = 230, which is
        // under 330, so the content is scaled to 230 / 380, about 0.61.
        const float avail = (safe.y + TOP_LIMIT * safe.h - top.y) / k;
        if (const std::optional<float> scale = StripScale(avail))
            if (UI_ScrollView* list = _orderList->CellList())
                if (eng::RectTransform* content = list->Content())
                    content->GetTransform().SetLocalScale({*scale, *scale, *scale});
    }
    if (auto* bar =
            _gameBottom ? _gameBottom->GetGameObject()->GetComponent<eng::RectTransform>() : nullptr) {
        // The room between the safe area's bottom and the board, so a bottom inset never pushes the bar
        // into the board.
        const BottomFit fit = FitBottom((bottom.y - safe.y) / k - BOTTOM_MARGIN);
        // Only the height follows the room; the width is read back and kept.
        bar->SetSizeDelta({bar->SizeDelta().x, fit.height});
        if (fit.anchoredY) bar->SetAnchoredPosition({bar->AnchoredPosition().x, *fit.anchoredY});
    }
}

void UI_GameScene::Install() {
    // The screen the hook opened, held weakly: the scene is handed back a plain pointer that may outlive it.
    static eng::WeakRef<UI_GameScene> opened;
    GameScene::screen.open = [](GameScene& scene) -> UI_Scene* {
        // A screen that already exists is used again, and a new one is opened only when none is
        // found.
        UI_GameScene* screen = eng::GameObject::FindObjectOfType<UI_GameScene>(true);
        if (!screen)
            if (UIManager* ui = Main::UI()) screen = ui->OpenSceneUI<UI_GameScene>();
        // Also replaced when no screen could be had, so the position hook does not go on moving an
        // earlier one.
        opened = eng::WeakRef<UI_GameScene>(screen);
        if (screen) screen->Set(&scene);
        return screen;
    };
    // The screen passed in is ignored in favour of the weak reference, so a call after the screen
    // is gone does nothing.
    GameScene::screen.setPosition = [](UI_Scene&) {
        if (UI_GameScene* screen = opened.Get()) screen->SetPosition();
    };
    BoardServices::customerQuestCellPosition = [](int questId) { return CustomerQuestCellPosition(questId); };
    ItemCollector::Install();
}
