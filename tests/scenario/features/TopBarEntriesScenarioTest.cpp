// The top bar's counters open their feature popups: diamonds the shop, energy the energy shop, the level
// badge the level reward; before the decoration tutorial's first purchase they open nothing.
#include <gtest/gtest.h>

#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "features/UI_EnergyShop.h"
#include "features/UI_LevelReward.h"
#include "features/UI_Shop.h"
#include "hud/MetaSceneTutorial.h"
#include "hud/UI_TopInfo.h"
#include "tests/scenario/features/FeatureScenarioFixture.h"

namespace {

using TopBarEntriesScenario = FeatureScenario;

TEST_F(TopBarEntriesScenario, EachCounterOpensItsPopup) {
    Tap("@UI_Root/UI_GameScene/HUD_TopInfo/Dia/bg");
    StepFor(1);
    EXPECT_EQ(Ui().GetPopup<UI_Shop>(), nullptr) << "the counters wait for the first decoration";

    Prefs::Get<SimplePrefs>()->Set(
        std::string(MetaSceneTutorial::KEY_PREFIX) + UI_TopInfo::BUTTONS_UNLOCK_STEP, true);
    Tap("@UI_Root/UI_GameScene/HUD_TopInfo/Dia/bg");
    StepFor(1);
    ASSERT_NE(Ui().GetPopup<UI_Shop>(), nullptr);
    const auto opened = Tracked("te_shop_open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].properties["shop_open_trigger"], "manual");
    EXPECT_EQ(opened[0].properties["is_first_shop_open"], false) << "no opening completed before";
    Ui().GetPopup<UI_Shop>()->Close();
    StepFor(1);

    Tap("@UI_Root/UI_GameScene/HUD_TopInfo/Energy/bg");
    StepFor(1);
    ASSERT_NE(Ui().GetPopup<UI_EnergyShop>(), nullptr);
    Ui().GetPopup<UI_EnergyShop>()->Close();
    StepFor(1);

    Tap("@UI_Root/UI_GameScene/HUD_TopInfo/Level");
    StepFor(1);
    EXPECT_NE(Ui().GetPopup<UI_LevelReward>(), nullptr);
}

} // namespace
