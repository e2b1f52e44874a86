#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "sdk/CallRecorder.h"
#include "sdk/Sdk.h"
#include "services/ads/ADSCallback.h"
#include "services/analytics/Analysis.h"
#include "services/analytics/AnalysisEventDispatcher.h"
#include "services/analytics/AnalysisServiceFactory.h"
#include "services/analytics/AppMetricsService.h"
#include "services/analytics/AttributionService.h"
#include "services/analytics/GameMetricsService.h"
#include "services/platform/PlatformAppMetrics.h"
#include "services/platform/PlatformAttribution.h"
#include "services/platform/PlatformGameMetrics.h"
#include "services/platform/PlatformServiceSO.h"
#include "tests/game/services/platform/PlatformFixture.h"

namespace {

// One valid purchase of 1100 won. The price text carries a currency sign and a separator, so a
// report that used the text instead of the decimal price would stand out. The transaction id is a
// parameter because repeated reports are recognised by it.
sdk::PurchaseRecord Purchase(std::string transactionId = "t-1") {
    sdk::PurchaseRecord purchase;
    purchase.product.id = "xqr_dia_01";
    purchase.product.metadata.price = *eng::Decimal::Parse("1100");
    purchase.product.metadata.isoCurrencyCode = "KRW";
    purchase.product.metadata.priceText = "₩1,100";
    purchase.product.metadata.title = "Diamonds 110";
    purchase.transactionId = std::move(transactionId);
    return purchase;
}

class AnalysisTest : public PlatformFixture {
protected:
    /// The three analytics SDKs started through their shipped assets, then the fan-out.
    void Start(AnalysisSettings settings = AnalysisSettings(true, true), bool attribution = true) {
        // The assets are loaded first, then each SDK is started and awaited, and only then is the
        // fan-out initialized. Leaving attribution out gives a fan-out with one service whose SDK
        // never started.
        PlatformServiceSO::LoadShippedAssets();
        PlatformAppMetrics::Initialize();
        PlatformGameMetrics::Initialize();
        if (attribution) PlatformAttribution::Initialize();
        ASSERT_TRUE(StepUntil([&] {
            return PlatformAppMetrics::Initialized() && PlatformGameMetrics::Initialized() &&
                   (!attribution || PlatformAttribution::Initialized());
        }));
        Analysis::Initialize(settings);
        // Start-up lines are dropped, so log checks see only what the test itself causes.
        Logs().Clear();
    }
    const sdk::CallRecorder& App() { return StandIns().appAnalytics.Recorder(); }
    const sdk::CallRecorder& Attribution() { return StandIns().attribution.Recorder(); }
    const sdk::CallRecorder& Game() { return StandIns().gameMetrics.Recorder(); }
};

// A type selects its services by flags: a combined type reaches several, Unknown reaches none, and
// neither does the value 8, which carries none of the three flags.
TEST_F(AnalysisTest, CustomEventsReachTheServicesOfTheirTypeFlags) {
    Start();
    struct Case {
        AnalysisType type;
        int attribution, game, app;
    };
    const std::vector<Case> cases = {
        {AnalysisType::Unknown, 0, 0, 0},
        {AnalysisType::Attribution, 1, 0, 0},
        {AnalysisType::GameMetrics, 0, 1, 0},
        {AnalysisType::AppMetrics, 0, 0, 1},
        {AnalysisType::GameAppMetrics, 0, 1, 1},
        {AnalysisType::All, 1, 1, 1},
        {AnalysisType(8), 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The counts before the call, because the recorders still hold the events of the earlier
        // cases.
        int attribution = Attribution().Count("custom_event"), game = Game().Count("design_event"),
            app = App().Count("log_event");
        Analysis::LogEvent("te_test", "", c.type);
        EXPECT_EQ(Attribution().Count("custom_event") - attribution, c.attribution)
            << AnalysisTypeName(c.type);
        EXPECT_EQ(Game().Count("design_event") - game, c.game) << AnalysisTypeName(c.type);
        EXPECT_EQ(App().Count("log_event") - app, c.app) << AnalysisTypeName(c.type);
    }
    // Leaving out a service that the type does not select is normal, so it must not produce a
    // warning or an error, not even for Unknown or 8.
    for (const eng::LogLine& line : Logs().Lines())
        EXPECT_EQ(line.level, eng::LogLevel::Info) << line.text;
}

// The event name is put in lower case while the parameter keeps its spelling. Attribution joins
// the two with an underscore, game metrics with a colon, and app metrics sends the parameter as a
// property keyed by the event name. An empty parameter leaves no trailing separator and no
// property.
TEST_F(AnalysisTest, EachServiceNamesTheEventInItsOwnForm) {
    Start();
    Analysis::LogEvent("TE_Shop_Open", "Dia", AnalysisType::All);
    EXPECT_EQ(Attribution().Last("custom_event")->name, "te_shop_open_Dia");
    EXPECT_EQ(Game().Last("design_event")->name, "te_shop_open:Dia");
    const sdk::CallRecord* app = App().Last("log_event");
    EXPECT_EQ(app->name, "te_shop_open");
    EXPECT_EQ(app->properties, (sdk::Properties{{"te_shop_open", "Dia"}}));

    Analysis::LogEvent("TE_Shop_Open", "", AnalysisType::All);
    EXPECT_EQ(Attribution().Last("custom_event")->name, "te_shop_open");
    EXPECT_EQ(Game().Last("design_event")->name, "te_shop_open");
    EXPECT_TRUE(App().Last("log_event")->properties.empty());
}

// Attribution is selected by the type but its SDK was never started, so it is skipped with one
// warning while the other two still get the event.
TEST_F(AnalysisTest, AServiceNotStartedIsSkippedWithAWarning) {
    Start(AnalysisSettings(true, true), false);
    Analysis::LogEvent("te_enter", "", AnalysisType::All);
    EXPECT_EQ(Logs().Count("[Analysis] Attribution 서비스가 초기화되지 않았습니다. 이벤트: te_enter"), 1);
    EXPECT_EQ(Attribution().Count("custom_event"), 0);
    EXPECT_EQ(Game().Count("design_event"), 1);
    EXPECT_EQ(App().Count("log_event"), 1);
}

TEST_F(AnalysisTest, AFailingServiceLeavesTheOthersServed) {
    Start();
    // Only the next attribution call throws. The fan-out has to catch it per service and log it,
    // or the services after it would miss the event.
    StandIns().attribution.ThrowOnNextCall("sdk down");
    Analysis::LogEvent("te_enter", "", AnalysisType::All);
    EXPECT_TRUE(
        Logs().Contains("[Analysis] 이벤트 로깅 실패: te_enter, 서비스: Attribution, 오류: sdk down"));
    EXPECT_EQ(Game().Count("design_event"), 1);
    EXPECT_EQ(App().Count("log_event"), 1);
}

// The revenue is raised as an ads callback instead of being logged directly, so the dispatcher's
// subscription is tested along with the mapping. The info has no currency field filled in here;
// USD comes from the record's default.
TEST_F(AnalysisTest, AdRevenueReachesAllThreeServices) {
    Start();
    sdk::AdInfo info{0.0125, "NetworkX", "reward-unit", "shop", "Rewarded"};
    ADSCallback::RaiseAdRevenueMediation(info, AdvertisementType::Rewarded);

    const sdk::CallRecord* app = App().Last("log_event");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->name, "ad_impression");
    EXPECT_EQ(app->properties, (sdk::Properties{{"ad_type", "Rewarded"},
                                                {"ad_platform", AnalysisServiceFactory::MEDIATION_PLATFORM},
                                                {"ad_source", "NetworkX"},
                                                {"ad_unit_name", "reward-unit"},
                                                {"ad_format", "Rewarded"},
                                                {"value", 0.0125},
                                                {"currency", "USD"}}));
    const sdk::CallRecord* attribution = Attribution().Last("ad_revenue");
    ASSERT_NE(attribution, nullptr);
    EXPECT_EQ(attribution->name, AnalysisServiceFactory::MEDIATION_PLATFORM);
    EXPECT_EQ(attribution->properties["network"], "NetworkX");
    EXPECT_EQ(attribution->properties["placement"], "shop");
    const sdk::CallRecord* game = Game().Last("ad_shown");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->properties["ad_type"], GameMetricsService::REWARDED_VIDEO_CODE);
    // Game metrics gets the network name as its placement, whereas attribution gets the real
    // placement, \"shop\".
    EXPECT_EQ(game->properties["placement"], "NetworkX");
    EXPECT_EQ(game->properties["fields"], (sdk::Properties{{"currency", "USD"}, {"revenue", 0.0125}}));
}

// The conversion to a game metrics ad code throws for Unknown, and the fan-out logs that as a
// failure of this one service. The other two do not need the code, so they still report the
// revenue.
TEST_F(AnalysisTest, AnUnknownAdTypeFailsOnlyTheGameMetricsService) {
    Start();
    Analysis::LogMediationRevenue(sdk::AdInfo{0.01, "NetworkX", "unit", "", ""}, AdvertisementType::Unknown);
    EXPECT_TRUE(Logs().Contains(
        "[Analysis] 광고 수익 로깅 실패: StandInMediation, 서비스: GameMetrics, 오류: adType"));
    EXPECT_EQ(Game().Count("ad_shown"), 0);
    EXPECT_EQ(App().Count("log_event"), 1);
    EXPECT_EQ(Attribution().Count("ad_revenue"), 1);
}

// Calls the service directly, since revenue from mediation never sets a precision and so never
// takes this path. In the short form the ad type sits under ad_impression, and the source, unit
// and format are left out.
TEST_F(AnalysisTest, APrecisionLabelSendsTheShortAdImpression) {
    Start();
    AppMetricsService service;
    service.LogAdRevenue(AdRevenueData::Builder("Platform", 0.5)
                             .SetAdType(AdvertisementType::Banner)
                             .SetPrecision("estimated")
                             .SetCurrencyCode("EUR")
                             .Build());
    EXPECT_EQ(App().Last("log_event")->properties, (sdk::Properties{{"ad_impression", "Banner"},
                                                                    {"ad_platform", "Platform"},
                                                                    {"value", 0.5},
                                                                    {"estimated", "estimated"},
                                                                    {"currency", "EUR"}}));
}

TEST_F(AnalysisTest, ACompletedPurchaseReachesEachServiceOnce) {
    Start();
    StandIns().store.AddProduct(Purchase().product);
    StandIns().store.Initialize();
    ASSERT_TRUE(StepUntil([&] { return StandIns().store.IsInitialized(); }));
    // The final 2 makes the store deliver the same successful purchase twice, with one transaction
    // id. Each service must still record it once.
    StandIns().store.PurchaseScript().Push(
        {sdk::StoreStandIn::PurchaseOutcome::Kind::Succeed, sdk::PurchaseFailureReason::Unknown, {}, 2});
    StandIns().store.Purchase("xqr_dia_01");
    ASSERT_TRUE(StepUntil(
        [&] { return StandIns().store.Unfinished().size() == 1 && !StandIns().store.PurchaseInFlight(); }));
    // A few more frames let a late second delivery arrive before the counts are read.
    Step(5);

    ASSERT_EQ(App().Count("log_event"), 1) << "a duplicate delivery is reported once";
    const sdk::CallRecord* app = App().Last("log_event");
    EXPECT_EQ(app->name, "in_app_purchase");
    // The revenue is the price paid, as a number with its currency, never the price text.
    EXPECT_EQ(app->properties, (sdk::Properties{{sdk::IAppAnalytics::PARAMETER_AD_PLATFORM, "AppleAppStore"},
                                                {sdk::IAppAnalytics::PARAMETER_ITEM_NAME, "xqr_dia_01"},
                                                {"value", 1100.0},
                                                {"currency", "KRW"}}));
    ASSERT_EQ(Attribution().Count("in_app_purchase"), 1);
    EXPECT_EQ(Attribution().Last("in_app_purchase")->properties["attributes"],
              (sdk::Properties{{"Revenue", 1100.0}, {"Currency", "KRW"}}));
    EXPECT_EQ(Attribution().Last("in_app_purchase")->properties["restored"], false);
    ASSERT_EQ(Game().Count("business_event"), 1);
    const sdk::CallRecord* game = Game().Last("business_event");
    EXPECT_EQ(game->name, "xqr_dia_01");
    EXPECT_EQ(game->properties["currency"], "KRW");
    // Game metrics takes an integer in minor units. The won has no minor unit, so 1100 stays 1100,
    // while a price of 0.99 dollars would be sent as 99.
    EXPECT_EQ(game->properties["amount"], 1100);
    // The helper sets no product type, so this is the product's default.
    EXPECT_EQ(game->properties["item_type"], "Consumable");
    EXPECT_EQ(game->properties["cart_type"], "AppleAppStore");
}

// The reported transaction ids have to outlive the reset, because a store may deliver an
// unfinished purchase again on the next start. The recorder is not reset, so its count spans both
// runs: one for t-restart in the first and one for t-other in the second make 2.
TEST_F(AnalysisTest, APurchaseReportedBeforeARestartIsNotReportedAgain) {
    Start();
    Analysis::LogIAPEvent("GooglePlay", Purchase("t-restart"));
    ASSERT_EQ(Game().Count("business_event"), 1);
    // The next run on the same data folder: the store delivers the unfinished purchase again.
    Analysis::ResetForTests();
    Analysis::Initialize(AnalysisSettings(true, true));
    Analysis::LogIAPEvent("GooglePlay", Purchase("t-restart"));
    Analysis::LogIAPEvent("GooglePlay", Purchase("t-other"));
    EXPECT_EQ(Game().Count("business_event"), 2) << "only the new transaction is reported";
}

// The number of decimals depends on the currency: none for KRW and JPY, two for USD and EUR, three
// for KWD, so 1.250 KWD becomes 1250. An amount finer than the minor unit is rounded, not cut off:
// 4.995 EUR is 499.5 cents and gives 500, where truncation would give 499.
TEST(GameMetricsRevenueTest, AmountsAreInTheCurrencysMinorUnits) {
    struct Case {
        const char* price;
        const char* currency;
        int64_t amount;
    };
    for (const Case& c : {Case{"1100", "KRW", 1100}, Case{"0.99", "USD", 99}, Case{"4.995", "EUR", 500},
                          Case{"120", "JPY", 120}, Case{"1.250", "KWD", 1250}}) {
        SCOPED_TRACE(c.currency);
        EXPECT_EQ(GameMetricsService::ToMinorUnits(*eng::Decimal::Parse(c.price), c.currency), c.amount);
    }
}

// Only the transaction id is set. Such a record is refused before it reaches a service, and since
// counts cannot be negative, a sum of zero proves it for all three.
TEST_F(AnalysisTest, APurchaseWithoutProductDataIsSkipped) {
    Start();
    sdk::PurchaseRecord empty;
    empty.transactionId = "t-2";
    Analysis::LogIAPEvent("GooglePlay", empty);
    EXPECT_TRUE(Logs().Contains("[Analysis] A purchase without product data is skipped."));
    EXPECT_EQ(App().Count("log_event") + Attribution().Count("in_app_purchase") +
                  Game().Count("business_event"),
              0);
}

TEST_F(AnalysisTest, TheAutomaticReportsFollowTheirSwitches) {
    // The first switch lets ad revenue be reported by itself, the second does the same for
    // purchases. With only the first on, the purchase raised below must go unnoticed.
    Start(AnalysisSettings(true, false));
    sdk::PurchaseRecord purchase = Purchase();
    StandIns().store.PurchaseCompletedWithRecord().Raise(purchase);
    EXPECT_EQ(Attribution().Count("in_app_purchase"), 0) << "purchases are not reported by themselves";
    ADSCallback::RaiseAdRevenueMediation(sdk::AdInfo{0.01, "N", "u", "", "Rewarded"},
                                         AdvertisementType::Rewarded);
    EXPECT_EQ(Attribution().Count("ad_revenue"), 1);

    // A disabled dispatcher stops listening.
    eng::GameObject* dispatcher = nullptr;
    // The true argument includes inactive objects in the search, so the dispatcher is found
    // whatever its state.
    for (auto* d : eng::GameObject::FindObjectsOfType<AnalysisEventDispatcher>(true))
        dispatcher = d->GetGameObject();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher->GetName(), AnalysisEventDispatcher::OBJECT_NAME);
    dispatcher->SetActive(false);
    ADSCallback::RaiseAdRevenueMediation(sdk::AdInfo{0.01, "N", "u", "", "Rewarded"},
                                         AdvertisementType::Rewarded);
    EXPECT_EQ(Attribution().Count("ad_revenue"), 1);
    // Enabling the object again does not restore its subscriptions. The count therefore stays at 1
    // through the revenue raised while it was disabled and the one raised after.
    dispatcher->SetActive(true);
    ADSCallback::RaiseAdRevenueMediation(sdk::AdInfo{0.01, "N", "u", "", "Rewarded"},
                                         AdvertisementType::Rewarded);
    EXPECT_EQ(Attribution().Count("ad_revenue"), 1) << "not added again when enabled";

    Analysis::ResetForTests();
    Analysis::Initialize(AnalysisSettings(false, false));
    // With both switches off there is nothing to listen to, so no dispatcher exists, and the one
    // from before the reset is gone too.
    EXPECT_TRUE(eng::GameObject::FindObjectsOfType<AnalysisEventDispatcher>(true).empty());
}

// Reads the records from disk instead of from memory, so a call has to be written out and parsed
// again to be found. The names differ by service, as in te_enter_3 and te_enter:3 for the same
// event.
TEST_F(AnalysisTest, TheJsonLinesFilesCanBeReadBack) {
    Start();
    Analysis::LogEvent("te_enter", "3", AnalysisType::All);
    Analysis::LogIAPEvent("GooglePlay", Purchase());
    Analysis::LogMediationRevenue(sdk::AdInfo{0.02, "N", "u", "p", "Rewarded"}, AdvertisementType::Rewarded);
    auto find = [](const std::vector<sdk::CallRecord>& records, const std::string& call,
                   const std::string& name) {
        for (const auto& r : records)
            if (r.call == call && r.name == name) return true;
        return false;
    };
    auto app = sdk::CallRecorder::ReadFile(sdk::AppAnalyticsStandIn::FILE_NAME);
    EXPECT_TRUE(find(app, "log_event", "te_enter"));
    EXPECT_TRUE(find(app, "log_event", "in_app_purchase"));
    EXPECT_TRUE(find(app, "log_event", "ad_impression"));
    auto attribution = sdk::CallRecorder::ReadFile(sdk::AttributionStandIn::FILE_NAME);
    EXPECT_TRUE(find(attribution, "custom_event", "te_enter_3"));
    EXPECT_TRUE(find(attribution, "in_app_purchase", "xqr_dia_01"));
    EXPECT_TRUE(find(attribution, "ad_revenue", AnalysisServiceFactory::MEDIATION_PLATFORM));
    auto game = sdk::CallRecorder::ReadFile(sdk::GameMetricsStandIn::FILE_NAME);
    EXPECT_TRUE(find(game, "design_event", "te_enter:3"));
    EXPECT_TRUE(find(game, "business_event", "xqr_dia_01"));
    EXPECT_TRUE(find(game, "ad_shown", AnalysisServiceFactory::MEDIATION_PLATFORM));
}

// The service type is what selects a service, so two of one type would each receive the same
// event. The constructor throws instead.
TEST_F(AnalysisTest, TwoServicesOfOneTypeAreRefused) {
    EXPECT_THROW(
        AnalysisPresenter({std::make_shared<AttributionService>(), std::make_shared<AttributionService>()}),
        std::invalid_argument);
}

// The codes are sent as they are, so they must not be renumbered. Unknown has no code and throws,
// which is the failure that the unknown ad type test sees in the log.
TEST_F(AnalysisTest, GameMetricsAdTypeCodes) {
    EXPECT_EQ(GameMetricsService::ConvertToGameMetricsAdType(AdvertisementType::Banner), 6);
    EXPECT_EQ(GameMetricsService::ConvertToGameMetricsAdType(AdvertisementType::Interstitial), 4);
    EXPECT_EQ(GameMetricsService::ConvertToGameMetricsAdType(AdvertisementType::Rewarded), 2);
    EXPECT_EQ(GameMetricsService::ConvertToGameMetricsAdType(AdvertisementType::AppOpen), 7);
    EXPECT_THROW(GameMetricsService::ConvertToGameMetricsAdType(AdvertisementType::Unknown),
                 std::out_of_range);
}

// Start is not called here. The event is dropped with a log line, and the caller gets no
// exception.
TEST_F(AnalysisTest, CallsBeforeInitializeAreDropped) {
    Analysis::LogEvent("te_enter", "", AnalysisType::All);
    EXPECT_TRUE(Logs().Contains("[Analysis] Not initialized"));
}

TEST(AnalysisRecordsTest, BuildersCopyTheirMaps) {
    EventData::Builder builder("te_enter");
    // A null map becomes an empty object, so attributes can still be added to the same builder
    // afterwards.
    builder.SetAttributes(nullptr);
    EventData noMap = builder.Build();
    EXPECT_TRUE(noMap.Attributes().is_object());
    EXPECT_TRUE(noMap.Attributes().empty());

    // A repeated key overwrites the earlier value, leaving step at 2. The builder stays usable
    // after Build, so what it is given later must not reach a record already built.
    builder.AddAttribute("step", 1).AddAttribute("step", 2);
    EventData built = builder.Build();
    EXPECT_EQ(built.Attributes(), (sdk::Properties{{"step", 2}}));
    builder.AddAttribute("later", true);
    EXPECT_EQ(built.Attributes(), (sdk::Properties{{"step", 2}})) << "the record keeps its own copy";

    IAPEventData purchase = AnalysisServiceFactory::CreateIAPEventData("GooglePlay", Purchase());
    EXPECT_EQ(purchase.Revenue(), *eng::Decimal::Parse("1100"));
    EXPECT_EQ(purchase.Currency(), "KRW");
    // The record keeps the exact decimal as its revenue, while the attributes carry it as a
    // floating-point number for the SDKs.
    EXPECT_EQ(purchase.Attributes(), (sdk::Properties{{"Revenue", 1100.0}, {"Currency", "KRW"}}));
    EXPECT_EQ(purchase.ProductId(), "xqr_dia_01");
    EXPECT_EQ(purchase.StoreKey(), "GooglePlay");

    AdRevenueData revenue = AdRevenueData::Builder("Platform", 0.3).Build();
    // Without a network name the platform name is used, so the source is not left blank.
    EXPECT_EQ(revenue.NetworkName(), "Platform");
    EXPECT_EQ(revenue.CurrencyCode(), "USD");
    EXPECT_EQ(revenue.AdType(), AdvertisementType::Unknown);
    EXPECT_TRUE(revenue.Precision().empty());
    AdRevenueData mediated = AnalysisServiceFactory::CreateFromMediation(
        sdk::AdInfo{0.4, "NetworkX", "unit", "shop", "Rewarded"}, AdvertisementType::Rewarded);
    EXPECT_EQ(mediated.Platform(), AnalysisServiceFactory::MEDIATION_PLATFORM);
    EXPECT_EQ(mediated.NetworkName(), "NetworkX");
    EXPECT_EQ(mediated.PlacementName(), "shop");
    EXPECT_TRUE(mediated.Precision().empty()) << "mediated revenue always takes the long form";
}

} // namespace
