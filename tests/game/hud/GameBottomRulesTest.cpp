// The bottom bar's button choice, the action buttons' prices and the bar's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/GameBottomRules.h"
#include "hud/UI_GameBottom.h"

namespace {

using B = BottomButton;
using K = BottomItemKind;

// The other facts keep the defaults of BottomItemFacts, so a row below spells out just what sets
// its item apart.
BottomItemFacts Facts(K kind, int level = 1) {
    BottomItemFacts f;
    f.kind = kind;
    f.level = level;
    return f;
}

// Each row's facts go through GameBottomRules::Choose and are compared with the expected button
// list, the space flag and the grey flag. In these rows space is true exactly when one button is
// expected; none or two give false.
TEST(GameBottomChoice, PicksTheButtonsThatFitTheItem) {
    struct Case {
        const char* what;
        BottomItemFacts facts;
        std::vector<B> buttons;
        bool space;
        bool grey;
    };
    std::vector<Case> cases;
    // The facts are taken by value, so a stored row stays as it was when `f` changes afterwards.
    // Several rows use this and build on the one before: a flag or price set on `f` carries over
    // until the next `f = Facts(...)`. Moving a row can therefore change what it tests.
    auto add = [&](const char* what, BottomItemFacts f, std::vector<B> b, bool space, bool grey = false) {
        cases.push_back({what, f, std::move(b), space, grey});
    };

    // The price of 10 alone would bring up Sell, so this row shows that frozen is decided first.
    BottomItemFacts f = Facts(K::Normal, 3);
    f.frozen = true;
    f.reward = 10;
    add("frozen normal item: unfreeze before sell", f, {B::Unfreeze}, true);

    f = Facts(K::Normal, 2);
    f.reward = 30;
    add("sellable normal item", f, {B::Sell}, true);
    // The reward of 30 is still set here, which proves that a waiting sale replaces Sell with
    // Return.
    f.returnWaiting = true;
    add("normal item while a sale waits", f, {B::Return}, true);
    f = Facts(K::Normal, 2);
    add("normal item without price", f, {}, false);

    // The level decides whether RemoveBubble joins the unlock button: levels 5 and 7 expect it,
    // level 4 does not. The bubble type picks between the ad unlock and the diamond unlock.
    f = Facts(K::Normal, 5);
    f.bubble = true;
    f.bubbleType = BubbleType::Ad;
    add("bubble level 5, ad kind", f, {B::RemoveBubble, B::UnlockBubbleAd}, false);
    f = Facts(K::Normal, 4);
    f.bubble = true;
    f.bubbleType = BubbleType::Dia;
    f.frozen = true;
    add("bubble level 4, diamond kind (bubble wins over frozen)", f, {B::UnlockBubble}, true);
    f = Facts(K::MagicTool, 7);
    f.bubble = true;
    add("bubbled magic tool level 7", f, {B::RemoveBubble, B::UnlockBubble}, false);

    f = Facts(K::MagicTool, 1);
    f.reward = 5;
    add("sellable tool", f, {B::Sell}, true);
    f.returnWaiting = true;
    add("sold tool waiting", f, {B::Return}, true);

    add("consumable", Facts(K::Consume), {B::GetConsumable}, true);

    f = Facts(K::CustomerQuest, 4);
    f.highest = true;
    add("quest item at the top level", f, {B::GetCustomerQuest}, true);
    f = Facts(K::CustomerQuest, 2);
    add("quest item below the top, no price", f, {}, false);
    f.reward = 8;
    add("quest item below the top, sellable", f, {B::Sell}, true);
    // The price of 8 is still set, yet neither Sell nor Return is expected. The normal item and
    // the tool above both get Return in the same state.
    f.returnWaiting = true;
    add("quest item after its sale: no return button", f, {}, false);

    f = Facts(K::Origin, 1);
    // `unlocking` concerns this chest and `anyUnlocking` concerns the whole board, so a running
    // chest sets both. An ad count of 3 removes the ad button, while 2 still leaves one ad.
    f.locked = f.unlocking = f.anyUnlocking = true;
    f.chestAdCount = 3;
    add("unlocking chest, ads used up", f, {B::UnlockDia}, true);
    f.chestAdCount = 2;
    add("unlocking chest, ads left", f, {B::UnlockDia, B::UnlockAd}, false);
    f = Facts(K::Origin, 1);
    // This chest is locked but its own timer is not running. Unlock stays in the list and turns
    // grey, and the ad button is left out.
    f.locked = f.anyUnlocking = true;
    add("second chest while another unlocks", f, {B::Unlock}, true, true);
    f.anyUnlocking = false;
    add("locked chest, no timer anywhere", f, {B::Unlock, B::UnlockAd}, false);
    f.chestAdCount = 3;
    add("locked chest, no timer, ads used up", f, {B::Unlock}, true);

    f = Facts(K::Origin, 2);
    f.canSpawn = true;
    f.hasBattery = true;
    add("generator with charge left", f, {}, false);
    f.hasBattery = false;
    f.chargeAdCount = 3;
    add("empty generator, charge ads used up", f, {B::ChargeDia}, true);
    f.chargeAdCount = 2;
    add("empty generator, ads left", f, {B::ChargeDia, B::ChargeAd}, false);
    // Only `canSpawn` differs from the row above, so it alone takes away both charge buttons.
    f.canSpawn = false;
    add("empty generator that cannot spawn", f, {}, false);

    add("no item kind", Facts(K::None), {}, false);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BottomChoice choice = GameBottomRules::Choose(c.facts);
        // Comparing vectors checks the order as well as the content, so {Unlock, UnlockAd} would
        // not match the reverse.
        EXPECT_EQ(choice.buttons, c.buttons);
        EXPECT_EQ(choice.space, c.space);
        EXPECT_EQ(choice.unlockGrey, c.grey);
    }
}

TEST(GameBottomPrices, FollowTheLevelTables) {
    struct Case {
        int level;
        int64_t unfreeze, bubble, chest;
    };
    // From level 2 the unfreeze price doubles: level 5 costs 3 * 2 * 2 * 2 = 24. The bubble price
    // stays at 12 up to level 4 and equals the unfreeze price from level 5. A chest costs 5 per
    // level up to 15 at level 3, then stays there.
    const Case cases[] = {
        {1, 2, 12, 5},   {2, 3, 12, 10},  {3, 6, 12, 15},  {4, 12, 12, 15},
        {5, 24, 24, 15}, {6, 48, 48, 15}, {7, 96, 96, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameBottomRules::UnfreezeCost(c.level), c.unfreeze);
        EXPECT_EQ(GameBottomRules::BubbleCost(c.level), c.bubble);
        EXPECT_EQ(GameBottomRules::ChestUnlockCost(c.level), c.chest);
    }
    // A corrupt level never shifts past the integer.
    EXPECT_GT(GameBottomRules::UnfreezeCost(200), 0);
    // Only the sign is checked, which rules out zero and a wrapped negative price but leaves the
    // exact limit open.
    EXPECT_GT(GameBottomRules::BubbleCost(200), 0);
}

// With true the colour tag is closed and a space follows; with false the string ends right after
// the name. The exact comparison pins both forms, including that trailing space.
TEST(GameBottomTexts, LevelNameOnlyNormalItemsCloseTheColour) {
    EXPECT_EQ(GameBottomRules::LevelName(3, "Bread", true), "LV.3 <color=#003F01>Bread</color> ");
    EXPECT_EQ(GameBottomRules::LevelName(1, "Oven", false), "LV.1 <color=#003F01>Oven");
    EXPECT_EQ(GameBottomRules::UndoText("Undo"), "<color=red>Undo</color>");
    EXPECT_EQ(GameBottomRules::AdCountText(2), "2 / 3");
}

// Minutes are not split into hours: 3725 seconds are 62 * 60 + 5, shown as 62:05. Negative time
// reads as zero.
TEST(GameBottomTexts, LeftTimeIsMinutesAndTwoDigitSeconds) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0:00"}, {5, "0:05"}, {65, "1:05"}, {600, "10:00"}, {3725, "62:05"}, {-3, "0:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(GameBottomRules::LeftTime(seconds), text) << seconds;
}

// The share is used places over all places, so 3 of 12 gives 0.25. With no places at all the
// result is 0 instead of a division by zero.
TEST(GameBottomInventory, FillIsTheShareOfUsedPlaces) {
    EXPECT_FLOAT_EQ(UI_InventoryButton::FillAmount(3, 12), 0.25f);
    EXPECT_FLOAT_EQ(UI_InventoryButton::FillAmount(0, 12), 0.0f);
    EXPECT_FLOAT_EQ(UI_InventoryButton::FillAmount(12, 12), 1.0f);
    EXPECT_FLOAT_EQ(UI_InventoryButton::FillAmount(5, 0), 0.0f);
}

} // namespace
