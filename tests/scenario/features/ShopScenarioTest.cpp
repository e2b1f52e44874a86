// The shop as the player reaches it: a diamond shortage opens it, the free-diamond ads pay and wait, a
// store button buys a pack that then makes way for the second pack.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/IAP_SKU.h"
#include "data/Prefs/IAPPrefs.h"
#include "engine/base/Clock.h"
#include "engine/ui/Image.h"
#include "features/UI_OnlyOneChance.h"
#include "features/UI_Shop.h"
#include "features/UI_Shop_FreeDia.h"
#include "tests/scenario/features/FeatureScenarioFixture.h"
#include "ui/UI_IAPButton.h"
#include "ui/UI_Image.h"
#include "ui/UiServices.h"

namespace {

using ShopScenario = FeatureScenario;

// Walks through one visit to the shop. The diamond balance from the start stays the baseline for
// both payments: 15 from the ad, then 300 more from the energy pack, which also gives 600 energy.
TEST_F(ShopScenario, TheShopSellsAndGivesFreeDiamonds) {
    const int64_t dia = Currency().Dia().Value();
    UiServices::ShowShop(0);
    StepFor(1);
    UI_Shop* shop = Ui().GetPopup<UI_Shop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(ActiveAt(shop, "FreeDia"));
    EXPECT_TRUE(ActiveAt(shop, "DiaPackages"));
    EXPECT_FALSE(ActiveAt(shop, "LimitedGoods"));
    EXPECT_EQ(TextAt(shop, "text_AdCount"), "0 / 5");
    Shot("shop_main.png");

    // A rewarded ad pays 15 diamonds and starts the one-minute wait.
    UiServices::showRewardVideo = [](std::function<void(bool)> done) { done(true); };
    Tap("UI_Shop/Popup/FreeDia/btn_freedia_ad");
    StepFor(1.5);
    EXPECT_EQ(Currency().Dia().Value(), dia + 15);
    EXPECT_EQ(UI_Shop_FreeDia::ReceiveCount(), 1);
    EXPECT_FALSE(ActiveAt(shop, "btn_freedia_ad"));
    EXPECT_TRUE(ActiveAt(shop, "RemainTime"));

    // Buying the first energy pack grants it and swaps it for the second.
    const int64_t energy = Currency().Energy().Value();
    Tap("UI_Shop/Popup/Packages/EnergyPack_1/button_IAP");
    // The grant, the swap to the second pack and the flight of the icons all have to be over
    // before the checks below. The stored balance and the displayed one are compared separately,
    // because the displayed one catches up as the icons land.
    SettlePurchase();
    EXPECT_EQ(Currency().Energy().Value(), energy + 600);
    EXPECT_EQ(Currency().Dia().Value(), dia + 15 + 300);
    EXPECT_FALSE(ActiveAt(shop, "EnergyPack_1"));
    EXPECT_TRUE(ActiveAt(shop, "EnergyPack_2"));
    EXPECT_EQ(Currency().Dia().DisplayValue(), Currency().Dia().Value()) << "the icons landed";

    // The limited goods tab.
    Tap("UI_Shop/Popup/Bottom/tab_Limited");
    StepFor(0.5);
    EXPECT_TRUE(ActiveAt(shop, "LimitedGoods"));
    EXPECT_FALSE(ActiveAt(shop, "FreeDia"));
    Shot("shop_limited.png");
}

TEST_F(ShopScenario, FiveFreeDiamondAdsADayAMinuteApart) {
    UI_Shop* shop = nullptr;
    UiServices::ShowShop(0);
    StepFor(1);
    shop = Ui().GetPopup<UI_Shop>();
    ASSERT_NE(shop, nullptr);
    UiServices::showRewardVideo = [](std::function<void(bool)> done) { done(true); };
    const int64_t dia = Currency().Dia().Value();
    for (int ad = 1; ad <= UI_Shop_FreeDia::MAX_FREE_AD_COUNT; ++ad) {
        SCOPED_TRACE(ad);
        Tap("UI_Shop/Popup/FreeDia/btn_freedia_ad");
        EXPECT_EQ(UI_Shop_FreeDia::ReceiveCount(), ad);
        EXPECT_FALSE(ActiveAt(shop, "btn_freedia_ad"));
        // After the fifth ad no further one opens the same day, so there is no one-minute wait to
        // follow.
        if (ad == UI_Shop_FreeDia::MAX_FREE_AD_COUNT) break;
        // The wait counts down and ends by itself, the popup staying open.
        eng::UtcClock::Advance(30 * eng::UtcClock::TICKS_PER_SECOND);
        h->Step();
        EXPECT_EQ(TextAt(shop, "text_RemainTime"), "00:30");
        // 30 and 31 seconds make 61, one second past the one-minute wait. The button then has to
        // return through the popup's own updates, as nothing reopens it.
        eng::UtcClock::Advance(31 * eng::UtcClock::TICKS_PER_SECOND);
        StepFor(0.2);
        EXPECT_TRUE(ActiveAt(shop, "btn_freedia_ad"));
    }
    // Five ads at 15 diamonds each.
    EXPECT_EQ(Currency().Dia().Value(), dia + 75);
    EXPECT_EQ(TextAt(shop, "text_AdCount"), "5 / 5");
    auto* bar = Extensions::FindChild<UI_Image>(shop, "image_AdProgress");
    EXPECT_FLOAT_EQ(bar->ImageComponent()->FillAmount(), 1);
    // Two minutes would have ended the ordinary wait, so a button that is still hidden shows that
    // the daily limit holds it back.
    eng::UtcClock::Advance(120 * eng::UtcClock::TICKS_PER_SECOND);
    h->Step();
    EXPECT_FALSE(ActiveAt(shop, "btn_freedia_ad")) << "no more today";
    // Eight characters fit hours, minutes and seconds, as in "24:00:00", while the one-minute wait
    // shows five, as in "00:30". Only the length is checked, since the time left depends on the
    // clock.
    EXPECT_EQ(TextAt(shop, "text_RemainTime").size(), 8u) << "a countdown to midnight";

    // The next day's opening starts the count again.
    shop->Close();
    StepFor(1);
    // A full day crosses midnight whatever the time of day the test runs at. The count is read
    // after the shop is opened, because the opening is what resets it.
    eng::UtcClock::Advance(24LL * 3600 * eng::UtcClock::TICKS_PER_SECOND);
    UiServices::ShowShop(0);
    StepFor(1);
    EXPECT_EQ(UI_Shop_FreeDia::ReceiveCount(), 0);
    EXPECT_TRUE(ActiveAt(Ui().GetPopup<UI_Shop>(), "btn_freedia_ad"));
}

TEST_F(ShopScenario, ADiamondShortageOpensTheOneTimeOfferUntilItIsBoughtThenTheShop) {
    const int64_t dia = Currency().Dia().Value();
    // Asking for one diamond more than the balance must be refused as a whole: AddDia returns
    // false and takes nothing. That is why the purchase below ends at exactly dia + 600.
    EXPECT_FALSE(Main::Data()->AddDia(-(dia + 1)));
    StepFor(1);
    UI_OnlyOneChance* offer = Ui().GetPopup<UI_OnlyOneChance>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(Ui().GetPopup<UI_Shop>(), nullptr);
    EXPECT_EQ(TextAt(offer, "text_RemainTime"), "24:00:00") << "the first opening starts the 24-hour sale";
    Shot("only_one_chance.png");

    Tap("UI_OnlyOneChance/Popup/button_IAP");
    SettlePurchase();
    EXPECT_EQ(Currency().Dia().Value(), dia + 600);
    EXPECT_EQ(Ui().GetPopup<UI_OnlyOneChance>(), nullptr) << "a completed purchase closes the offer";

    // Bought once, the next shortage opens the shop.
    EXPECT_FALSE(Main::Data()->AddDia(-(dia + 601)));
    StepFor(1);
    EXPECT_NE(Ui().GetPopup<UI_Shop>(), nullptr);
    EXPECT_EQ(Ui().GetPopup<UI_OnlyOneChance>(), nullptr);
}

TEST_F(ShopScenario, TheOfferOpenedAgainAfterItsRestStartsANewSaleInsteadOfClosing) {
    const int64_t dia = Currency().Dia().Value();
    EXPECT_FALSE(Main::Data()->AddDia(-(dia + 1)));
    StepFor(1);
    UI_OnlyOneChance* offer = Ui().GetPopup<UI_OnlyOneChance>();
    ASSERT_NE(offer, nullptr);
    offer->Close();
    StepFor(1);
    // During the rest the shortage opens the shop; after it the pooled offer opens again.
    eng::UtcClock::Advance(30LL * 3600 * eng::UtcClock::TICKS_PER_SECOND);
    EXPECT_FALSE(Main::Data()->AddDia(-(dia + 1)));
    StepFor(1);
    EXPECT_EQ(Ui().GetPopup<UI_OnlyOneChance>(), nullptr);
    ASSERT_NE(Ui().GetPopup<UI_Shop>(), nullptr);
    Ui().GetPopup<UI_Shop>()->Close();
    StepFor(1);
    eng::UtcClock::Advance(48LL * 3600 * eng::UtcClock::TICKS_PER_SECOND);
    // The same amount still falls short by one, because refused spends leave the balance as it was
    // and nothing is bought in this test.
    EXPECT_FALSE(Main::Data()->AddDia(-(dia + 1)));
    StepFor(1.5);
    // Comparing with the first pointer shows that the closed popup was kept and reused. It must
    // not act on the time of its old sale, which ran out long before.
    EXPECT_EQ(Ui().GetPopup<UI_OnlyOneChance>(), offer) << "the same pooled offer, still open";
    EXPECT_EQ(TextAt(offer, "text_RemainTime"), "24:00:00") << "a new 24-hour sale";
}

} // namespace
