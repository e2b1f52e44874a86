#include "hud/UI_GameScene.h"

#include <algorithm>

#include "board/model/Board.h"
#include "board/model/BoardManager.h"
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
#include "hud/UI_OrderList.h"
#include "hud/UI_TopInfo.h"
#include "ui/UI_ScrollView.h"
#include "ui/UIManager.h"

bool UI_GameScene::Initialize() {
    if (!UI_Scene::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _topButtons = Extensions::FindChild(go, "HUD_TopButtons");
    _orderList = Extensions::FindChild<UI_OrderList>(go, "HUD_Order");
    _gameBottom = Extensions::FindChild<eng::RectTransform>(go, "HUD_GameBottom");
    SetTopHud(Extensions::FindChild<UI_TopInfo>(go, "HUD_TopInfo"));
    return true;
}

void UI_GameScene::Set(GameScene* scene) {
    Initialize();
    _scene = scene;
    if (SceneManagerEx* scenes = Main::Scene()) scenes->SetSceneUI(this);
    if (_canvas) _canvas->SetSortingOrder(SORTING_ORDER);
    if (_topHud) _topHud->Set();
    if (_orderList) _orderList->Set();
}

std::optional<float> UI_GameScene::StripScale(float avail) {
    if (avail / MIN_ORDER_ROOM >= 1) return std::nullopt;
    return std::max(avail, 0.0f) / BASIC_ORDER_HEIGHT;
}

UI_GameScene::BottomFit UI_GameScene::FitBottom(float room) {
    const float h = std::max(room, 0.0f);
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
    if (!view || !camera || !_canvas) return;

    const eng::Vec3 p = view->GetTransform().Position();
    const eng::Vec3 top = camera->WorldToScreenPoint(p + eng::Vec3{0, STRIP_OFFSET, 0});
    const eng::Vec3 bottom = camera->WorldToScreenPoint(p + eng::Vec3{0, -STRIP_OFFSET, 0});
    const eng::Rect safe = eng::Platform::SafeArea();
    const float k = std::max(_canvas->ScaleFactor(), 0.0001f);

    if (_orderList) {
        if (auto* canvasRect = GetGameObject()->GetComponent<eng::RectTransform>()) {
            eng::Vec2 local;
            if (canvasRect->ScreenToLocal(top.XY(), _canvas->ScreenCamera(), local))
                _orderList->GetTransform().SetLocalPosition({local.x, local.y, 0});
        }
        const float avail = (safe.y + TOP_LIMIT * safe.h - top.y) / k;
        if (const std::optional<float> scale = StripScale(avail))
            if (UI_ScrollView* list = _orderList->CellList())
                if (eng::RectTransform* content = list->Content())
                    content->GetTransform().SetLocalScale({*scale, *scale, *scale});
    }
    if (_gameBottom) {
        // The room between the safe area's bottom and the board, so a bottom inset never pushes the bar
        // into the board.
        const BottomFit fit = FitBottom((bottom.y - safe.y) / k - BOTTOM_MARGIN);
        _gameBottom->SetSizeDelta({_gameBottom->SizeDelta().x, fit.height});
        if (fit.anchoredY)
            _gameBottom->SetAnchoredPosition({_gameBottom->AnchoredPosition().x, *fit.anchoredY});
    }
}

void UI_GameScene::Install() {
    // The screen the hook opened, held weakly: the scene is handed back a plain pointer that may outlive it.
    static eng::WeakRef<UI_GameScene> opened;
    GameScene::screen.open = [](GameScene& scene) -> UI_Scene* {
        UI_GameScene* screen = eng::GameObject::FindObjectOfType<UI_GameScene>(true);
        if (!screen)
            if (UIManager* ui = Main::UI()) screen = ui->OpenSceneUI<UI_GameScene>();
        opened = eng::WeakRef<UI_GameScene>(screen);
        if (screen) screen->Set(&scene);
        return screen;
    };
    GameScene::screen.setPosition = [](UI_Scene&) {
        if (UI_GameScene* screen = opened.Get()) screen->SetPosition();
    };
    ItemCollector::Install();
}
