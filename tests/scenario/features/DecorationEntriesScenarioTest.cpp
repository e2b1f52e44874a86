// The decoration screen's roulette and pass buttons and its one-time offer icon reach the real popups: the
// roulette's badge follows its free spin, the offer icon comes once the sale has started in the third chapter
// and counts it down.
#include <gtest/gtest.h>

#include <string>

#include "data/Prefs/SimplePrefs.h"
#include "engine/core/GameObject.h"
#include "features/IAPManager.h"
#include "features/RouletteChecker.h"
#include "features/UI_OnlyOneChance.h"
#include "features/UI_Pass.h"
#include "features/UI_Roulette.h"
#include "frame/utilities/Extensions.h"
#include "hud/MetaSceneTutorial.h"
#include "meta/UI_MetaBottom.h"
#include "meta/UI_MetaIcons.h"
#include "tests/scenario/meta/MetaFixture.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

namespace {

class DecorationEntriesScenario : public MetaFixture {
protected:
    static UI_MetaScene* Screen() { return MetaScene::Current()->SceneUI(); }
    static eng::GameObject* Child(const char* name) {
        return Extensions::FindChild(Screen()->GetGameObject(), name);
    }
    /// The tutorial steps that show the roulette and pass buttons, done.
    void ShowFeatureButtons() {
        for (const char* step : {"roulette", "pass"})
            Prefs::Get<SimplePrefs>()->Set(std::string(MetaSceneTutorial::KEY_PREFIX) + step, true);
        Screen()->BottomHud()->Set();
    }
    static bool Alert(eng::GameObject* button, const char* name) {
        eng::GameObject* alert = Extensions::FindChild(button, name);
        return alert && alert->ActiveInHierarchy();
    }
};

TEST_F(DecorationEntriesScenario, RouletteButtonOpensTheWheelAndItsBadgeFollowsTheFreeSpin) {
    ASSERT_TRUE(BootToBoard());
    ASSERT_TRUE(EnterMeta());
    ShowFeatureButtons();
    eng::GameObject* roulette = Child("button_Roulette");
    ASSERT_TRUE(roulette->ActiveSelf());
    EXPECT_TRUE(Alert(roulette, "alert_Roulette")) << "a new day's free spin waits";

    ASSERT_TRUE(h->TapObject(roulette->Path()).Ok());
    h->Step(2);
    EXPECT_NE(Main::UI()->GetPopup<UI_Roulette>(), nullptr);
    // The free spin used: the badge goes at once, without reopening the screen.
    RouletteChecker::SetCurrentSpinCount(1);
    EXPECT_FALSE(Alert(roulette, "alert_Roulette"));
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;
}

TEST_F(DecorationEntriesScenario, PassButtonOpensThePasses) {
    ASSERT_TRUE(BootToBoard());
    ASSERT_TRUE(EnterMeta());
    ShowFeatureButtons();
    eng::GameObject* pass = Child("button_Pass");
    ASSERT_TRUE(pass->ActiveSelf());
    ASSERT_TRUE(h->TapObject(pass->Path()).Ok());
    h->Step(2);
    UI_Pass* popup = Main::UI()->GetPopup<UI_Pass>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Extensions::FindChild(popup->GetGameObject(), "Page_Attendance")->ActiveSelf())
        << "opened with its Set, on the first page";
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;
}

TEST_F(DecorationEntriesScenario, OfferIconAppearsOnceTheSaleRunsAndOpensTheOffer) {
    ASSERT_TRUE(BootToBoard());
    ASSERT_TRUE(EnterMeta());
    eng::GameObject* right = Screen()->Icons()->RightSide();
    EXPECT_EQ(right->GetTransform().ChildCount(), 0) << "not on sale before its first showing";

    // Its first showing (a diamond shortage opens it) starts the day-long sale.
    Main::UI()->OpenPopup<UI_OnlyOneChance>();
    h->Step(30);
    UI_OnlyOneChance* offer = Main::UI()->GetPopup<UI_OnlyOneChance>();
    ASSERT_NE(offer, nullptr);
    offer->Close();
    h->Step(30);
    Screen()->Icons()->RefreshAll();
    EXPECT_EQ(right->GetTransform().ChildCount(), 0) << "the offer waits for the third chapter";
    Meta()->Chapter().SetValue(3);
    Screen()->Icons()->RefreshAll();
    ASSERT_EQ(right->GetTransform().ChildCount(), 1);
    eng::GameObject* icon = right->GetTransform().GetChild(0)->GetGameObject();
    ASSERT_TRUE(icon->ActiveSelf());
    h->Step(2);
    const std::string left = Extensions::FindChild<UI_Text>(icon, "text_RemainTime")->Text();
    EXPECT_TRUE(left == "24:00:00" || left.substr(0, 3) == "23:") << "a day-long sale just begun: " << left;

    ASSERT_TRUE(h->TapObject(icon->Path()).Ok());
    h->Step(2);
    EXPECT_NE(Main::UI()->GetPopup<UI_OnlyOneChance>(), nullptr);
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;
}

} // namespace
