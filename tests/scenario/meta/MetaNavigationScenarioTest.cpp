// Between the board and the decoration scene: the board's go-to-decoration cell (shown while the gold pays
// for the next spot), the way back through the board button, each scene as it was left, the decoration assets
// loaded only while the scene is up, and a chapter view that does not build.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/scene/GameScene.h"
#include "data/MetaProperty.h"
#include "frame/assets/ResourceManager.h"
#include "frame/scenes/SceneManagerEx.h"
#include "hud/UI_GameScene.h"
#include "hud/UI_OrderList.h"
#include "hud/UI_SceneButton.h"
#include "tests/scenario/meta/MetaFixture.h"

namespace {

class MetaNavigationScenario : public MetaFixture {
protected:
    static std::map<int, std::string> BoardItems() {
        std::map<int, std::string> items;
        for (Cell* cell : Main::Board()->GetBoard()->Cells())
            if (const auto& item = cell->GetItem())
                items[cell->X() * 10 + cell->Y()] =
                    std::to_string(item->Group()) + "_" + std::to_string(item->Value());
        return items;
    }
    static bool BoardBack() { return GameScene::Current() && BoardReady() && OverlayGone(); }
    static UI_SceneButton* GoMetaCell() {
        auto* screen = dynamic_cast<UI_GameScene*>(Main::Scene()->SceneUI());
        return screen && screen->OrderList() ? screen->OrderList()->GoMetaButton() : nullptr;
    }
};

TEST_F(MetaNavigationScenario, TheBoardAndTheDecorationSceneEachComeBackAsTheyWereLeft) {
    ASSERT_TRUE(BootToBoard());
    ASSERT_TRUE(StepUntil(OverlayGone, 5));
    const auto board = BoardItems();
    ASSERT_NE(GoMetaCell(), nullptr);
    EXPECT_TRUE(GoMetaCell()->GetGameObject()->ActiveSelf()) << "500 gold pays for the first spot";
    EXPECT_FALSE(Main::Resource()->IsLabelLoaded("Meta"));

    ASSERT_TRUE(EnterMeta());
    EXPECT_TRUE(Main::Resource()->IsLabelLoaded("Meta"));
    MetaScene::IsBuildEffectOff = true;
    BuyGroupQuickly(1, 1);

    // Back through the board button: the board as it was, the decoration assets released.
    const std::string back = "UI_MetaScene/HUD_GameBottom/button_GoBoard";
    ASSERT_TRUE(h->TapObject(back).Ok());
    ASSERT_TRUE(StepUntil(BoardBack, 10));
    EXPECT_EQ(GameScene::Current()->EnterTrigger, UI_SceneButton::HOME_TRIGGER);
    EXPECT_EQ(BoardItems(), board);
    StepFor(0.2);
    EXPECT_FALSE(Main::Resource()->IsLabelLoaded("Meta"));
    EXPECT_EQ(MetaScene::Current(), nullptr);
    EXPECT_EQ(Main::Meta()->Chapter(), nullptr);

    // Gold below the next spot's price hides the way to decoration; enough shows it again.
    const int64_t cost = Meta()->GetCurrentDecoCost();
    ASSERT_EQ(cost, 80);
    ASSERT_TRUE(Main::Data()->AddGold(cost - 1 - Gold()));
    EXPECT_FALSE(GoMetaCell()->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(Main::Data()->AddGold(1));
    EXPECT_TRUE(GoMetaCell()->GetGameObject()->ActiveSelf());

    // Into decoration again: the label is loaded anew and the chapter rebuilt from the record.
    ASSERT_TRUE(EnterMeta());
    EXPECT_EQ(GameScene::Current(), nullptr);
    EXPECT_TRUE(Group(1, 1)->IsCompleted());
    EXPECT_TRUE(Group(1, 2)->Object()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;
}

TEST_F(MetaNavigationScenario, AChapterThatDoesNotBuildStillGivesTheScreenBack) {
    ASSERT_TRUE(BootToBoard());
    ASSERT_TRUE(EnterMeta());
    // Chapter 2's third scene renumbered to one its view does not have: building the chapter fails.
    auto* table = const_cast<MetaDataSO*>(MetaManager::Table());
    for (const auto& row : table->properties)
        if (row->chapter == 2 && row->scene == 3) row->scene = 5;
    table->ClearCache();

    MetaScene::IsBuildEffectOff = true;
    ASSERT_TRUE(Main::Data()->AddGold(20000));
    for (const auto& scene : Chapter()->Scenes())
        for (const auto& group : scene->Groups())
            BuyGroupQuickly(scene->Scene(), group->Group());
    ASSERT_TRUE(StepUntil([] { return !MetaScene::Current()->IsChangingChapter(); }, 6));
    StepFor(0.5);
    EXPECT_TRUE(OverlayGone()) << "the chapter picture does not stay up";
    EXPECT_TRUE(MetaInputController::AllowInput());
    EXPECT_TRUE(MetaScene::Current()->SceneUI()->IsShown());
    EXPECT_TRUE(Logs().Contains("[MetaScene] Chapter transition error"));
    for (const auto& row : table->properties)
        if (row->chapter == 2 && row->scene == 5) row->scene = 3;
    table->ClearCache();
    Logs().Clear();
}

} // namespace
