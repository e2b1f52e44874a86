// A new player's way into the decoration scene and the first purchases: the gold spent through the ledger,
// the spot revealed, the experience and the group's rewards flown and paid once, the analytics in their
// order, the skip button, and every step coming back the same after a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Prefs/PlayPrefs.h"
#include "frame/boot/MainInitializer.h"
#include "frame/managers/GameEvents.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/scenes/UI_Loader.h"
#include "tests/scenario/meta/MetaFixture.h"
#include "ui/UI_LowGold.h"
#include "ui/UIManager.h"

namespace {

class MetaPurchaseScenario : public MetaFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(BootToBoard());
        ASSERT_TRUE(EnterMeta());
    }
    static bool Idle(MetaDecoItem* deco) { return !deco->IsPurchasing(); }
};

TEST_F(MetaPurchaseScenario, AFreshSaveBuysTheFirstSpotFromTheStartingGold) {
    auto* screen = dynamic_cast<UI_MetaScene*>(Main::Scene()->SceneUI());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetCanvas()->SortingOrder(), UI_MetaScene::SORTING_ORDER);
    EXPECT_EQ(Chapter()->Chapter(), 1u);
    EXPECT_EQ(MetaScene::GetGameState(), GameState::Playing);
    // Only the first group of the first scene is open, each of its spots with a gold button.
    EXPECT_TRUE(Group(1, 1)->Object()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Group(1, 2)->Object()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(SceneModel(2)->Object()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(screen->PurchaseButtons().size(), 24u) << "every spot of the chapter, hidden ones included";

    MetaDecoItem* door = Spot(1, 11);
    ASSERT_NE(door, nullptr);
    EXPECT_FLOAT_EQ(door->Object()->FillAmount(), 0);
    const int64_t gold = Gold();
    ASSERT_EQ(gold, 500);
    const uint32_t expBefore = Prefs::Get<PlayPrefs>()->Exp().Value();
    const size_t eventsBefore = Tracked().size();

    ASSERT_TRUE(TapBuy(1, 1, 11));
    // The spend and the saved data come at once; the animation follows.
    EXPECT_EQ(Gold(), gold - 50);
    EXPECT_TRUE(door->IsPurchased());
    EXPECT_TRUE(door->IsPurchasing());
    EXPECT_TRUE(Meta()->GetDecoData(1, 1, 11).isExpReceived);
    EXPECT_EQ(Prefs::Get<PlayPrefs>()->Exp().Value(), expBefore + 7);
    EXPECT_FALSE(screen->IsShown()) << "the screen and the other buttons hide while the spot is built";
    EXPECT_FALSE(MetaInputController::AllowInput());

    const auto events = MetaEventsSince(eventsBefore);
    ASSERT_EQ(events, (std::vector<std::string>{"te_magnifier_collect", "te_gold_use"}));
    const auto collect = Tracked("te_magnifier_collect").back().properties;
    EXPECT_EQ(collect["magnifier_id"], "01_01_11");
    EXPECT_EQ(collect["chapter_magnifier_index"], 1);
    EXPECT_EQ(collect["gold_cost"], 50);
    EXPECT_EQ(collect["reward_xp"], 7);
    EXPECT_EQ(collect["chapter_magnifier_total"], 24);
    EXPECT_EQ(collect["chapter_magnifier_completed_after"], 1);
    EXPECT_EQ(collect["is_chapter_completed"], false);
    const auto use = Tracked("te_gold_use").back().properties;
    std::vector<std::string> keys;
    for (auto it = use.begin(); it != use.end(); ++it)
        keys.push_back(it.key());
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(keys.begin(), keys.begin() + 4),
        (std::vector<std::string>{"use_purpose", "gold_amount", "gold_balance_after", "related_item_id"}));
    EXPECT_EQ(use["use_purpose"], "purchase_magnifier");
    EXPECT_EQ(use["gold_amount"], 50);
    EXPECT_EQ(use["gold_balance_after"], 450);
    EXPECT_EQ(use["related_item_id"], "01_01_11");

    // Camera to the spot at zoom 8, the reveal, back to zoom 10.
    StepFor(1.1);
    EXPECT_NEAR(Camera()->Zoom(), 8, 0.3);
    ASSERT_TRUE(StepUntil([door] { return Idle(door); }, 5));
    EXPECT_FLOAT_EQ(door->Object()->FillAmount(), 1);
    EXPECT_EQ(door->Object()->PurchaseBtn(), nullptr);
    EXPECT_EQ(screen->PurchaseButtons().size(), 23u);
    EXPECT_TRUE(screen->IsShown());
    EXPECT_TRUE(MetaInputController::AllowInput());
    EXPECT_EQ(MetaScene::GetGameState(), GameState::Playing);
    // The experience flies to the level counter, which catches up with the saved value.
    ASSERT_TRUE(StepUntil(
        [] {
            return Prefs::Get<PlayPrefs>()->Exp().DisplayValue() == Prefs::Get<PlayPrefs>()->Exp().Value();
        },
        4));
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;

    // A restart shows the spot bought and filled, and buys no more.
    h->FocusLost();
    ASSERT_TRUE(RestartToBoard());
    ASSERT_TRUE(EnterMeta());
    MetaDecoItem* again = Spot(1, 11);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsPurchased());
    EXPECT_FLOAT_EQ(again->Object()->FillAmount(), 1);
    EXPECT_EQ(again->Object()->PurchaseBtn(), nullptr);
    EXPECT_EQ(Gold(), gold - 50);
}

TEST_F(MetaPurchaseScenario, ShortOfGoldOpensTheLowGoldPopupAndChangesNothing) {
    ASSERT_TRUE(Main::Data()->AddGold(40 - Gold()));
    const size_t eventsBefore = Tracked().size();
    ASSERT_TRUE(TapBuy(1, 1, 11));
    EXPECT_EQ(Gold(), 40);
    EXPECT_FALSE(Spot(1, 11)->IsPurchased());
    EXPECT_FALSE(Spot(1, 11)->IsPurchasing());
    EXPECT_NE(Main::UI()->GetPopup<UI_LowGold>(), nullptr);
    EXPECT_TRUE(MetaEventsSince(eventsBefore).empty());
    // No camera input under the popup.
    EXPECT_FALSE(MetaInputController::AllowInput());
}

TEST_F(MetaPurchaseScenario, ASecondTapOnASpotTakenSpendsNothing) {
    MetaDecoItem* door = Spot(1, 11);
    MetaPurchaseBtn* button = door->Object()->PurchaseBtn();
    ASSERT_NE(button, nullptr);
    button->OnClickButton();
    button->OnClickButton();
    EXPECT_EQ(Gold(), 450);
    ASSERT_TRUE(StepUntil([door] { return Idle(door); }, 5));
    // The tutorial's direct call on a bought spot pays nothing either.
    button->OnClickButton();
    EXPECT_EQ(Gold(), 450);
    EXPECT_EQ(Tracked("te_magnifier_collect").size(), 1u);
}

TEST_F(MetaPurchaseScenario, AGroupCompletesOncePaysItsRewardsAndOpensTheNextGroup) {
    MetaScene::IsBuildEffectOff = true;
    auto* currency = Prefs::Get<CurrencyPrefs>();
    const int64_t energy = currency->Energy().Value();
    const int64_t dia = currency->Dia().Value();
    BuyGroupQuickly(1, 1);
    // Group 1 of scene 1 pays (Energy 20, Dia 5); the frontier is at group 2, now shown.
    EXPECT_EQ(currency->Energy().Value(), energy + 20);
    EXPECT_EQ(currency->Dia().Value(), dia + 5);
    EXPECT_EQ(Meta()->Group().Value(), 2u);
    EXPECT_TRUE(Group(1, 1)->IsCompleted());
    EXPECT_TRUE(Group(1, 2)->Object()->GetGameObject()->ActiveSelf());
    // A second report of the last spot pays nothing and leaves the frontier.
    MetaDecoItem* last = Spot(1, 13);
    EXPECT_FALSE(Group(1, 1)->CheckAndProcessCompletion(last));
    EXPECT_EQ(currency->Dia().Value(), dia + 5);
    EXPECT_EQ(Meta()->Group().Value(), 2u);
    // The rewards fly to their counters: the shown values catch up with the saved ones.
    ASSERT_TRUE(StepUntil(
        [currency] {
            return currency->Dia().DisplayValue() == currency->Dia().Value() &&
                   currency->Energy().DisplayValue() == currency->Energy().Value();
        },
        5));
    EXPECT_EQ(Gold(), 500 - 150);
}

TEST_F(MetaPurchaseScenario, SkippingDuringTheRevealEndsAtOnceWithOneCompletion) {
    int completions = 0;
    const int token = 0;
    GameEvents::OnPurchaseSequenceCompleted.Add(&token, [&completions] { ++completions; });
    MetaDecoItem* door = Spot(1, 11);
    ASSERT_TRUE(TapBuy(1, 1, 11));
    // Into the reveal: camera move and zoom (1 s) and the pause (0.2 s) are over.
    StepFor(1.3);
    ASSERT_TRUE(door->IsPurchasing());
    ASSERT_LT(door->Object()->FillAmount(), 1);
    UI_Loader* loader = Loader();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(h->TapObject("UI_Overlay/SkipButton").Ok());
    EXPECT_FLOAT_EQ(door->Object()->FillAmount(), 1);
    EXPECT_FLOAT_EQ(Camera()->Zoom(), 10);
    StepFor(0.2);
    EXPECT_FALSE(door->IsPurchasing());
    EXPECT_TRUE(door->WasSkipped());
    EXPECT_EQ(door->Object()->PurchaseBtn(), nullptr);
    EXPECT_TRUE(MetaInputController::AllowInput());
    EXPECT_EQ(MetaScene::GetGameState(), GameState::Playing);
    EXPECT_FALSE(Camera()->IsAnimating()) << "the camera jumped to the next spot";
    StepFor(2);
    EXPECT_EQ(completions, 1);
    GameEvents::OnPurchaseSequenceCompleted.Remove(&token);
}

} // namespace
