// Purchases in the running game: the store's processing overlay always ends hidden, a purchase is granted
// once whatever happens to the popup that started it or to the game, and its revenue is reported once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/Prefs/IAPPrefs.h"
#include "features/UI_Shop.h"
#include "frame/scenes/LoadingType.h"
#include "frame/scenes/UI_Loader.h"
#include "sdk/Delay.h"
#include "tests/scenario/features/FeatureScenarioFixture.h"
#include "ui/UiServices.h"

namespace {

class PurchaseScenario : public FeatureScenario {
protected:
    UI_Shop* OpenShop() {
        UiServices::ShowShop(0);
        StepFor(1);
        return Ui().GetPopup<UI_Shop>();
    }
    // The loader also serves as the splash, so its type is checked too; a loader showing for
    // another reason does not count.
    static bool OverlayShowing() {
        UI_Loader* loader = Loader();
        return loader && loader->IsShowing() && loader->CurrentLoadingType() == LoadingType::IAPProcess;
    }
    /// The overlay is gone: hidden, faded out, taking no taps.
    static bool OverlayGone() { return Loader() && !Loader()->IsShowing() && LoaderAlpha() == 0; }
    // The recorder keeps every logged event, so the entries are filtered by event name.
    static int AppPurchaseReports() {
        int n = 0;
        for (const auto& r : sdk::Sdk::StandIns().appAnalytics.Recorder().Find("log_event"))
            if (r.name == "in_app_purchase") ++n;
        return n;
    }
};

TEST_F(PurchaseScenario, TheProcessingOverlayEndsHiddenWhateverTheStoreAnswers) {
    ASSERT_NE(OpenShop(), nullptr);
    struct Case {
        const char* name;
        Outcome outcome;
        double wait;
    };
    // The three answered cases come after 30 frames and get a wait of 3. A store that never
    // answers leaves only the timeout to end the overlay, so that wait is LOADING_TIMEOUT plus the
    // same 3.
    const Case cases[] = {
        {"completed", {Outcome::Kind::Succeed, {}, sdk::Delay::Frames(30), 1}, 3},
        {"failed",
         {Outcome::Kind::Fail, sdk::PurchaseFailureReason::PaymentDeclined, sdk::Delay::Frames(30), 1},
         3},
        {"cancelled",
         {Outcome::Kind::Fail, sdk::PurchaseFailureReason::UserCancelled, sdk::Delay::Frames(30), 1},
         3},
        {"never answered", {Outcome::Kind::Never, {}, {}, 1}, IAPManager::LOADING_TIMEOUT + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().PurchaseScript().Push(c.outcome);
        Tap("UI_Shop/Popup/DiaPackages/Dia_1/button_IAP");
        StepFor(0.2);
        EXPECT_TRUE(OverlayShowing());
        StepFor(c.wait);
        EXPECT_TRUE(OverlayGone());
    }
}

TEST_F(PurchaseScenario, APurchaseWhosePopupClosedMeanwhileIsStillGrantedOnce) {
    UI_Shop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const int64_t dia = Currency().Dia().Value();
    // The 60-frame delay leaves time to close the shop before the answer comes. The last value, 2,
    // has the purchase delivered twice, yet one grant, one count and one report are expected.
    Store().PurchaseScript().Push({Outcome::Kind::Succeed, {}, sdk::Delay::Frames(60), 2});
    Tap("UI_Shop/Popup/DiaPackages/Dia_2/button_IAP");
    shop->Close();
    SettlePurchase();
    EXPECT_EQ(Ui().GetPopup<UI_Shop>(), nullptr);
    EXPECT_EQ(Currency().Dia().Value(), dia + 578);
    EXPECT_EQ(Currency().Dia().DisplayValue(), dia + 578) << "the icons flew from the middle of the screen";
    EXPECT_EQ(Prefs::Get<IAPPrefs>()->TotalPurchaseCount(), 1);
    EXPECT_TRUE(Store().Unfinished().empty());
    EXPECT_EQ(AppPurchaseReports(), 1) << "the revenue is reported once, despite the duplicate delivery";
    EXPECT_EQ(Tracked("te_iap_purchase_complete").size(), 1u);
    EXPECT_TRUE(OverlayGone());
}

TEST_F(PurchaseScenario, APurchaseTheLastRunLeftUnfinishedIsGrantedAtTheNextBootOnce) {
    // The store completed a purchase, then the game ended before it heard of it.
    const int64_t dia = Currency().Dia().Value();
    h->GetRuntime().Quit();
    // Saves must have reached the disk before the next run reads them, or that run could start
    // from older data.
    PrefSystem::WaitForWrites();
    {
        // The inner block closes the stream, so the whole file is written before Restart.
        std::ofstream pending(std::filesystem::path(dataDir) / sdk::StoreStandIn::PENDING_FILE);
        pending
            << R"([{"transactionId": "tx-boot-1", "id": "xqr_dia_03", "price": "12000", "currency": "KRW",)"
            << R"( "priceText": "₩12,000"}])";
    }
    // Both runs compare with the balance from before the quit. The first run raises it by 1210 and
    // finishes the transaction; the second must find the same total and still one purchase.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Restart();
        ASSERT_TRUE(Boot());
        SettlePurchase();
        EXPECT_EQ(Currency().Dia().Value(), dia + 1210) << "granted once, also after a second boot";
        EXPECT_EQ(Prefs::Get<IAPPrefs>()->TotalPurchaseCount(), 1);
        EXPECT_TRUE(Store().Unfinished().empty());
        EXPECT_FALSE(Loader()->IsShowing()) << "the splash ended as usual";
        // The grant has to be saved before the second run starts, since that run reads its balance
        // and purchase count from disk.
        h->GetRuntime().Quit();
        PrefSystem::WaitForWrites();
    }
}

} // namespace
