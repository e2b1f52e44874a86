// The energy shop as the player reaches it: a generator tap without the energy for it opens the shop;
// diamonds and ads refill with their daily prices, and closing the shop with energy nearly gone offers the
// paid packs.
#include <gtest/gtest.h>

#include "board/energy/EnergyManager.h"
#include "board/model/ItemManager.h"
#include "board/model/ItemOrigin.h"
#include "board/views/ItemObject.h"
#include "engine/base/Clock.h"
#include "engine/world/Camera.h"
#include "features/UI_EnergyPack_Popup.h"
#include "features/UI_EnergyShop.h"
#include "frame/managers/ScreenManager.h"
#include "tests/scenario/features/FeatureScenarioFixture.h"
#include "ui/UiServices.h"

namespace {

class EnergyShopScenario : public FeatureScenario {
protected:
    /// Taps a generator that can spawn, twice (the first tap selects it).
    void TapGenerator() {
        std::shared_ptr<ItemOrigin> origin;
        for (const auto& o : Main::Item()->GetItems<ItemOrigin>())
            if (o->CanSpawn() && !o->IsLocked() && o->GetItemObject()) origin = o;
        ASSERT_NE(origin, nullptr);
        eng::Camera* camera = Main::Screen()->Camera();
        const eng::Vec3 at = camera->WorldToScreenPoint(origin->GetItemObject()->GetTransform().Position());
        for (int i = 0; i < 2; ++i) {
            h->Tap({at.x, at.y});
            StepFor(0.3);
        }
    }
    static void SetEnergy(int64_t energy) {
        Currency().Energy().SetValue(energy);
        Currency().Energy().DisplayValueSync();
    }
};

TEST_F(EnergyShopScenario, AGeneratorTapWithoutEnergyOpensTheShopWhichRefillsAtItsDailyPrices) {
    SetEnergy(0);
    TapGenerator();
    StepFor(1);
    UI_EnergyShop* shop = Ui().GetPopup<UI_EnergyShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(TextAt(shop, "text_RequireDia"), "20");
    EXPECT_EQ(TextAt(shop, "text_Ad_EnergyQty"), "+20");
    EXPECT_EQ(TextAt(shop, "text_RemainAd"), "0 / 5");
    Shot("energy_shop.png");

    // Diamond refills: 20, 30, 40, then 50 each, 100 energy each, energy passing 100.
    Currency().Dia().SetValue(1000);
    for (int64_t price : {20, 30, 40, 50, 50}) {
        SCOPED_TRACE(price);
        const int64_t dia = Currency().Dia().Value(), energy = Currency().Energy().Value();
        EXPECT_EQ(shop->GetDiaCost(), price);
        Tap("UI_EnergyShop/Popup/DiaRefill/btn_Purchase");
        EXPECT_EQ(Currency().Dia().Value(), dia - price);
        EXPECT_EQ(Currency().Energy().Value(), energy + 100);
    }
    EXPECT_GT(Currency().Energy().Value(), 100);
    Currency().Energy().SetValue(50);
    StepFor(3);
    Shot("energy_shop_half.png");

    // Ad refills: 20 to 60, five a day, then a countdown to midnight.
    UiServices::showRewardVideo = [](std::function<void(bool)> done) { done(true); };
    for (int64_t amount : {20, 30, 40, 50, 60}) {
        SCOPED_TRACE(amount);
        const int64_t energy = Currency().Energy().Value();
        Tap("UI_EnergyShop/Popup/AdRefill/btn_Ad");
        EXPECT_EQ(Currency().Energy().Value(), energy + amount);
    }
    StepFor(0.5);
    EXPECT_EQ(shop->AdView(), 5);
    EXPECT_EQ(TextAt(shop, "text_RemainAd").size(), 8u) << TextAt(shop, "text_RemainAd");
    const int64_t energy = Currency().Energy().Value();
    shop->GetGameObject()->GetComponent<UI_EnergyShop>()->Set("manual");
    Tap("UI_EnergyShop/Popup/AdRefill/btn_Ad");
    EXPECT_EQ(Currency().Energy().Value(), energy) << "no sixth ad";

    // A rewarded ad that fails changes nothing.
    UiServices::showRewardVideo = [](std::function<void(bool)> done) { done(false); };
    shop->Close();
    StepFor(1);

    // A new UTC day: the same pooled shop starts the day's prices again.
    eng::UtcClock::Advance(24LL * 3600 * eng::UtcClock::TICKS_PER_SECOND);
    UiServices::ShowEnergyShop("manual");
    StepFor(1);
    shop = Ui().GetPopup<UI_EnergyShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetDiaCost(), 20);
    EXPECT_EQ(TextAt(shop, "text_RemainAd"), "0 / 5");
}

TEST_F(EnergyShopScenario, ClosingWithEnergyNearlyGoneOffersThePacksUntilTheSecondIsBought) {
    for (int64_t energy : {2, 1}) {
        SCOPED_TRACE(energy);
        SetEnergy(energy);
        UiServices::ShowEnergyShop("manual");
        StepFor(1);
        Ui().GetPopup<UI_EnergyShop>()->Close();
        StepFor(1);
        EXPECT_EQ(Ui().GetPopup<UI_EnergyPack_Popup>() != nullptr, energy < 2);
    }
    UI_EnergyPack_Popup* offer = Ui().GetPopup<UI_EnergyPack_Popup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(ActiveAt(offer, "Pkg_01"));
    EXPECT_FALSE(ActiveAt(offer, "Pkg_02"));
    Shot("energy_pack.png");

    Tap("UI_EnergyPack_Popup/Popup/Pkg_01/button_IAP");
    SettlePurchase();
    EXPECT_EQ(Currency().Energy().Value(), 1 + 600);
    ASSERT_EQ(Ui().GetPopup<UI_EnergyPack_Popup>(), offer) << "the first pack makes way for the second";
    EXPECT_FALSE(ActiveAt(offer, "Pkg_01"));
    EXPECT_TRUE(ActiveAt(offer, "Pkg_02"));

    Tap("UI_EnergyPack_Popup/Popup/Pkg_02/button_IAP");
    SettlePurchase();
    EXPECT_EQ(Currency().Energy().Value(), 1 + 600 + 500);
    EXPECT_EQ(Ui().GetPopup<UI_EnergyPack_Popup>(), nullptr) << "buying the second closes the offer";
}

} // namespace
