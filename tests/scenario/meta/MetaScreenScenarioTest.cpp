// The decoration screen's feature buttons: shown once their tutorial step is done, a pointing finger until
// the first tap (remembered across restarts), the tap opening the feature through its hook; and the side
// icons, placed only while their feature is there.
#include <gtest/gtest.h>

#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/core/GameObject.h"
#include "features/daily/UI_Button_DailyGift.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"
#include "hud/MetaSceneTutorial.h"
#include "meta/UI_MetaBottom.h"
#include "meta/UI_MetaFeatureButton.h"
#include "meta/UI_MetaIcons.h"
#include "tests/scenario/meta/MetaFixture.h"
#include "ui/UI_Text.h"

namespace {

class MetaScreenScenario : public MetaFixture {
protected:
    static UI_MetaScene* Screen() { return MetaScene::Current()->SceneUI(); }
    static eng::GameObject* Child(const char* name) {
        return Extensions::FindChild(Screen()->GetGameObject(), name);
    }
};

TEST_F(MetaScreenScenario, AFeatureButtonWaitsForItsTutorialStepAndPointsUntilTapped) {
    ASSERT_TRUE(BootToBoard());
    ASSERT_TRUE(EnterMeta());
    // No step done: none of the three shows, whatever its badge would say.
    for (const char* name : {"button_CollectionBook", "button_Roulette", "button_Pass"})
        EXPECT_FALSE(Child(name)->ActiveSelf()) << name;

    int opened = 0;
    MetaSceneServices::openRoulette = [&opened] { ++opened; };
    MetaSceneServices::isFreeSpinAvailable = [] { return true; };
    Prefs::Get<SimplePrefs>()->Set(std::string(MetaSceneTutorial::KEY_PREFIX) + "roulette", true);
    Screen()->BottomHud()->Set();
    eng::GameObject* roulette = Child("button_Roulette");
    ASSERT_TRUE(roulette->ActiveSelf());
    EXPECT_FALSE(Child("button_Pass")->ActiveSelf());
    EXPECT_TRUE(Extensions::FindChild(roulette, "finger")->ActiveSelf());
    MetaSceneServices::RouletteChanged.Raise();
    EXPECT_TRUE(Extensions::FindChild(roulette, "alert_Roulette")->ActiveSelf());

    ASSERT_TRUE(h->TapObject(roulette->Path()).Ok());
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(Extensions::FindChild(roulette, "finger")->ActiveSelf());
    // Hidden and shown again, the finger stays away; also after a restart.
    Screen()->HideUI(false);
    Screen()->HideUI(true);
    EXPECT_FALSE(Extensions::FindChild(roulette, "finger")->ActiveSelf());
    h->FocusLost();
    ASSERT_TRUE(RestartToBoard());
    ASSERT_TRUE(EnterMeta());
    roulette = Child("button_Roulette");
    EXPECT_TRUE(roulette->ActiveSelf());
    EXPECT_FALSE(Extensions::FindChild(roulette, "finger")->ActiveSelf());
    EXPECT_TRUE(Extensions::FindChild(roulette, "alert_Roulette")->ActiveSelf())
        << "the real roulette is hooked up again and the day's free spin waits";
}

TEST_F(MetaScreenScenario, TheOfferIconShowsWhileOnSaleWithItsTimeLeft) {
    ASSERT_TRUE(BootToBoard());
    ASSERT_TRUE(EnterMeta());
    eng::GameObject* right = Screen()->Icons()->RightSide();
    EXPECT_EQ(right->GetTransform().ChildCount(), 0);
    bool onSale = true;
    MetaSceneServices::canPurchaseNow = [&onSale](std::string_view) { return onSale; };
    MetaSceneServices::remainingSaleTime = [](std::string_view) {
        return TimeSpan::FromSeconds(3 * 3600 + 5 * 60 + 9);
    };
    Screen()->HideUI(false);
    Screen()->HideUI(true);
    ASSERT_EQ(right->GetTransform().ChildCount(), 1);
    eng::GameObject* icon = right->GetTransform().GetChild(0)->GetGameObject();
    h->Step(2);
    EXPECT_EQ(Extensions::FindChild<UI_Text>(icon, "text_RemainTime")->Text(), "03:05:09");
    // A purchase that ends the offer takes the icon away.
    onSale = false;
    GameEvents::OnIAPPurchased.Raise();
    EXPECT_FALSE(icon->ActiveSelf());
    // The daily gift's icon joins the left side from level 4.
    eng::Transform& left = Screen()->Icons()->LeftSide()->GetTransform();
    EXPECT_EQ(left.ChildCount(), 0);
    Prefs::Get<PlayPrefs>()->Level().SetValue(4);
    Screen()->Icons()->RefreshAll();
    ASSERT_EQ(left.ChildCount(), 1);
    EXPECT_NE(left.GetChild(0)->GetGameObject()->GetComponent<UI_Button_DailyGift>(), nullptr);
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;
}

} // namespace
