// The board screen's layout as the window shapes it: order cards with their reward rows, and the portrait
// view a window of another shape shows between bars, with taps mapped into it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/input/InputController.h"
#include "board/model/Item.h"
#include "board/model/ItemManager.h"
#include "board/model/ItemOrigin.h"
#include "board/orders/Order.h"
#include "board/orders/OrderCellObject.h"
#include "board/orders/OrderManager.h"
#include "board/views/ItemObject.h"
#include "engine/core/GameObject.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Extensions.h"
#include "hud/ItemCollector.h"
#include "hud/UI_GameBottom.h"
#include "hud/UI_GameScene.h"
#include "hud/UI_OrderList.h"
#include "hud/UI_TopInfo.h"
#include "hud/UI_UnlockOriginButtons.h"
#include "tests/game/frame/boot/BootFixture.h"
#include "ui/RewardItemCell.h"
#include "ui/UIManager.h"

namespace {

/// Boots a fresh save to the board in a window of the fixture's size.
class BoardLayoutScenario : public BootFixture {
protected:
    BoardLayoutScenario(int width, int height) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qh-layout-XXXXXX").string();
        if (mkdtemp(pattern.data())) dataDir = pattern;
        EndWorld();
        InstallNetworkFakes();
        FrameRecords::Set(nullptr);
        eng::Platform::SetLanguageOverride("en");
        eng::Platform::SetRegionOverride("FR");
        eng::Harness::Options options;
        options.dataDir = dataDir;
        options.width = width;
        options.height = height;
        h = std::make_unique<eng::Harness>(options);
        GameStartup::RegisterTypes();
        PastTheTutorials();
        GameStartup::SettleLookupsEachFrame(h->GetEngine());
    }
    ~BoardLayoutScenario() override {
        Main::SetLoader(nullptr);
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
    void SetUp() override {
        ASSERT_TRUE(BootToBoard());
        screen = dynamic_cast<UI_GameScene*>(Main::Scene()->SceneUI());
        ASSERT_NE(screen, nullptr);
        // Let the cards scale in and the first sort settle.
        h->Step(90);
    }
    static eng::Rect RectOf(const eng::GameObject* go) {
        return go->GetComponent<eng::RectTransform>()->ScreenRect();
    }
    void Shot(const char* name) {
        if (const char* dir = std::getenv("QH_SCREENSHOT_DIR")) h->Screenshot(std::string(dir) + "/" + name);
    }

    UI_GameScene* screen = nullptr;
    std::string dataDir;
};

class BoardAtDefaultWindow : public BoardLayoutScenario {
protected:
    BoardAtDefaultWindow() : BoardLayoutScenario(540, 960) {}
};

TEST_F(BoardAtDefaultWindow, ACardsRewardsStandApartInsideItsCardWithReadableLabels) {
    int threeRewards = 0;
    for (const auto& order : Main::Order()->Orders()) {
        OrderCellObject* card = order->Object();
        ASSERT_NE(card, nullptr);
        SCOPED_TRACE(card->GetGameObject()->GetName());
        // As a card fresh from its template: the reward groups at their template size, laid out in one pass.
        for (const char* group : {"BasicReward", "ExtraReward"})
            if (auto* rect = Extensions::FindChild<eng::RectTransform>(card->GetGameObject(), group))
                rect->SetSizeDelta({170, 190});
        h->Step();
        const std::vector<RewardItemCell*> cells =
            card->GetGameObject()->GetComponentsInChildren<RewardItemCell>(false);
        if (cells.size() == 3) ++threeRewards;
        const eng::Rect cardRect = RectOf(card->GetGameObject());
        for (size_t i = 0; i < cells.size(); ++i) {
            const eng::Rect r = RectOf(cells[i]->GetGameObject());
            EXPECT_EQ(eng::Rect::Intersect(r, cardRect), r) << "reward " << i << " leaves its card";
            if (i > 0) {
                EXPECT_GE(r.x, RectOf(cells[i - 1]->GetGameObject()).XMax()) << "reward " << i << " overlaps";
            }
            // The quantity label's glyphs at least 11 px tall on this window, inside its cell.
            auto* qty = Extensions::FindChild<eng::Text>(cells[i]->GetGameObject(), "qty");
            ASSERT_NE(qty, nullptr);
            const eng::Rect label = RectOf(qty->GetGameObject());
            const float pixelsPerUnit =
                label.h / qty->GetGameObject()->GetComponent<eng::RectTransform>()->Size().y;
            EXPECT_GE(float(qty->ResolvedFontSize()) * pixelsPerUnit, 11.0f) << qty->GetText();
            EXPECT_EQ(eng::Rect::Intersect(label, r), label) << "the label leaves its reward";
        }
    }
    EXPECT_GT(threeRewards, 0) << "the first wave holds an order with three rewards";
    Shot("order_cards_540.png");
}

TEST_F(BoardAtDefaultWindow, AnItemsLabelsAndBarStayInItsCellBelowTheArt) {
    // A chest's unlock timer runs, as after the timed-unlock button.
    ItemOrigin* chest = nullptr;
    for (const auto& item : Main::Item()->Items())
        if (auto* origin = dynamic_cast<ItemOrigin*>(item.get()); origin && origin->IsDestroyBox())
            chest = origin;
    ASSERT_NE(chest, nullptr) << "the starting board holds a chest";
    auto* unlock = Extensions::FindChild<UI_UnlockOriginButton>(screen->GetGameObject(), "button_Unlock");
    ASSERT_NE(unlock, nullptr);
    unlock->Set(chest);
    unlock->OnButton();
    ASSERT_TRUE(chest->IsUnlocking());
    h->Step(2);

    int checked = 0;
    for (const auto& item : Main::Item()->Items()) {
        ItemObject* view = item ? item->GetItemObject() : nullptr;
        if (!view) continue;
        SCOPED_TRACE(view->GetGameObject()->GetName());
        const eng::Vec3 centre = view->GetTransform().Position();
        const eng::Vec3 low = ItemCollector::ScreenPoint(centre - eng::Vec3{0.5f, 0.5f, 0});
        const eng::Vec3 high = ItemCollector::ScreenPoint(centre + eng::Vec3{0.5f, 0.5f, 0});
        const eng::Rect cell(low.x, low.y, high.x - low.x, high.y - low.y);
        const float middle = ItemCollector::ScreenPoint(centre).y;
        for (const char* part : {"LeftTime", "Battery", "Level"}) {
            eng::GameObject* go = Extensions::FindChild(view->GetGameObject(), part);
            if (!go || !go->ActiveInHierarchy()) continue;
            ++checked;
            const eng::Rect r = RectOf(go);
            // A pixel of slack for rounding at the cell's edge.
            const eng::Rect within(cell.x - 1, cell.y - 1, cell.w + 2, cell.h + 2);
            EXPECT_EQ(eng::Rect::Intersect(r, within), r) << part << " leaves its cell";
            EXPECT_LT(r.Center().y, middle) << part << " stands over the art's middle";
        }
    }
    EXPECT_GE(checked, 2) << "the chest's timer and a generator's bar";
    Shot("board_labels_540.png");
}

class BoardInAWideWindow : public BoardLayoutScenario {
protected:
    BoardInAWideWindow() : BoardLayoutScenario(2000, 800) {}

    /// A press and release at a window point (pixels, origin top-left), as the window delivers them.
    void ClickWindow(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            h->GetRuntime().HandleWindowInput(event);
            h->Step(2);
        }
    }
    /// The window point showing a point of the portrait view (screen pixels, origin bottom-left).
    eng::Vec2 WindowPointOf(eng::Vec2 screenPoint) const {
        const eng::Rect view = h->GetRuntime().GetRenderer()->Viewport();
        return {view.x + screenPoint.x, 800 - (view.y + screenPoint.y)};
    }
};

TEST_F(BoardInAWideWindow, ThePortraitViewStandsCentredBetweenBarsAndTapsMapIntoIt) {
    eng::Renderer* renderer = h->GetRuntime().GetRenderer();
    const eng::Rect view = renderer->Viewport();
    EXPECT_NEAR(view.w / view.h, 0.6f, 0.01f);
    EXPECT_EQ(view.h, 800);
    EXPECT_NEAR(view.x + view.w / 2, 1000, 1);
    // The game sees the view as its screen: the top bar and the bottom bar both inside it.
    EXPECT_EQ(eng::Platform::ScreenWidth(), int(view.w));
    const eng::Rect screenRect(0, 0, view.w, view.h);
    const std::vector<const eng::GameObject*> bars{screen->TopHud()->GetGameObject(),
                                                   screen->GameBottom()->GetGameObject()};
    for (const eng::GameObject* bar : bars) {
        const eng::Rect r = RectOf(bar);
        EXPECT_EQ(eng::Rect::Intersect(r, screenRect), r) << bar->GetName();
    }
    EXPECT_LE(RectOf(screen->TopHud()->GetGameObject()).y + 1,
              RectOf(screen->OrderList()->GetGameObject()).YMax());

    // The window's centre is the view's centre.
    const eng::Vec2 centre = WindowPointOf({view.w / 2, view.h / 2});
    EXPECT_NEAR(centre.x, 1000, 1);
    EXPECT_NEAR(centre.y, 400, 1);

    // A board item tapped where the window shows it is selected; the same spot on a bar selects nothing.
    std::shared_ptr<Item> picked;
    for (const auto& item : Main::Item()->Items())
        if (item && item->Type() == ItemType::A && item->GetItemObject()) picked = item;
    ASSERT_NE(picked, nullptr);
    const eng::Vec3 at = ItemCollector::ScreenPoint(picked->GetItemObject()->GetTransform().Position());
    ClickWindow(int(at.x), int(800 - at.y));
    EXPECT_EQ(InputController::CurrentObject(), nullptr) << "a tap on the bar reached the board";
    const eng::Vec2 itemInWindow = WindowPointOf({at.x, at.y});
    ClickWindow(int(itemInWindow.x), int(itemInWindow.y));
    ASSERT_NE(InputController::CurrentObject(), nullptr);
    EXPECT_EQ(InputController::CurrentObject(), picked->GetItemObject());
    InputController::ResetCurrentItem();
    h->Step();

    // The inventory button opens its popup from where the window shows it, not from the bar beside the view.
    const eng::Rect button = RectOf(screen->GameBottom()->InventoryButton()->GetGameObject());
    ClickWindow(int(button.x + button.w / 2), int(800 - (button.y + button.h / 2)));
    EXPECT_TRUE(Main::UI()->OpenPopups().empty()) << "a tap on the bar opened a popup";
    const eng::Vec2 buttonInWindow = WindowPointOf(button.Center());
    ClickWindow(int(buttonInWindow.x), int(buttonInWindow.y));
    EXPECT_FALSE(Main::UI()->OpenPopups().empty());

    // A screenshot is the whole window: plain bars, the game between them.
    const std::string shot = dataDir + "/wide.png";
    ASSERT_TRUE(h->Screenshot(shot));
    const eng::PixelBuffer pixels = renderer->ReadPixels();
    ASSERT_EQ(pixels.Width(), 2000);
    ASSERT_EQ(pixels.Height(), 800);
    const auto isBar = [&](int x, int y) {
        const eng::Rgba8 p = pixels.At(x, y);
        const eng::Color bar = eng::Renderer::BAR_COLOR;
        return std::abs(p.r - int(bar.r * 255 + 0.5f)) <= 1 && std::abs(p.g - int(bar.g * 255 + 0.5f)) <= 1 &&
               std::abs(p.b - int(bar.b * 255 + 0.5f)) <= 1;
    };
    for (int y : {5, 400, 795}) {
        EXPECT_TRUE(isBar(int(view.x) - 2, y)) << y;
        EXPECT_TRUE(isBar(int(view.XMax()) + 1, y)) << y;
        EXPECT_TRUE(isBar(10, y) && isBar(1990, y)) << y;
        EXPECT_FALSE(isBar(int(view.x) + 2, y)) << y;
        EXPECT_FALSE(isBar(int(view.XMax()) - 3, y)) << y;
    }
    Shot("board_2000x800.png");
}

} // namespace
