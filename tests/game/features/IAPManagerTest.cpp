// The purchase manager: the one-time offer's sale window, the catalogue's grants, and the recording of a
// purchase once per store transaction, whatever order and however often the store delivers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/PassType.h"
#include "data/Prefs/PassPrefs.h"
#include "engine/base/Calendar.h"
#include "services/store/IAP.h"
#include "tests/game/features/PurchaseFixture.h"

namespace {

// The tests expect this product's rule to sell for 1440 minutes from the start, to rest until
// minute 4320, to need chapter 3 and to allow one purchase.
constexpr const char* OFFER = "xqr_only_one_chance";

// Moves the UTC clock on by a span, not to a point in time, and steps no frames. The product is
// cut to whole ticks, so fractions of a minute work down to one tick.
void AdvanceMinutes(double minutes) {
    eng::UtcClock::Advance(int64_t(minutes * double(eng::Calendar::TICKS_PER_MINUTE)));
}

// Adds the chapter, on which the offer's condition depends, to the store, purchase records and
// balances of PurchaseFixture.
class IAPManagerTest : public PurchaseFixture {
protected:
    void SetChapter(uint32_t chapter) { Prefs::Get<MetaPrefs>()->Chapter().SetValue(chapter); }
    static int Counted(const eng::Event<>& event) { return int(event.Count()); }
};

// Follows one sale from its start through the rest to the moment it can start again, then shows
// that a purchase closes the offer for good.
TEST_F(IAPManagerTest, TheOneTimeOfferSellsForADayRestsUntilThreeDaysAndThenSellsAgain) {
    // CanPurchaseNow has no way to skip the chapter condition, so without this the sale would look
    // closed for the wrong reason.
    SetChapter(3);
    // Never started: available on the shortage path, but no sale runs for the icon.
    EXPECT_TRUE(Iap().IsProductAvailable(OFFER, true));
    // Being available is not enough to buy: a sale must also have been started. The same pair,
    // true and false, returns at minute 4320 once the start is cleared.
    EXPECT_FALSE(Iap().CanPurchaseNow(OFFER));
    EXPECT_EQ(Iap().GetRemainingSaleTime(OFFER).Ticks, 0);

    Iap().StartSale(OFFER);
    // What the three queries must answer at one point of the sale. The neighbours 1439 and 1440,
    // and 4319 and 4320, pin both limits to the minute.
    struct Moment {
        double minutes; // since the sale start
        bool available, purchasable;
        int remainingMinutes;
    };
    const Moment
        timeline[] =
            {
                {0, true, true, 1440},   {60, true, true, 1380},  {1439, true, true, 1},
                {1440, false, false, 0}, {3000, false, false, 0}, {4319, false, false, 0},
                {4320, true, false, 0}, // the rest is over: the start is cleared, the next opening starts a
                                        // sale
            };
    double at = 0;
    for (const Moment& m : timeline) {
        SCOPED_TRACE(m.minutes);
        // The clock takes differences: going from minute 60 to minute 1439 advances it by 1379.
        AdvanceMinutes(m.minutes - at);
        at = m.minutes;
        EXPECT_EQ(Iap().IsProductAvailable(OFFER, true), m.available);
        EXPECT_EQ(Iap().CanPurchaseNow(OFFER), m.purchasable);
        // Adding 0.5 rounds to the nearest minute before the cast cuts off the fraction, so
        // 1379.9999 still counts as 1380.
        EXPECT_EQ(int(Iap().GetRemainingSaleTime(OFFER).TotalMinutes() + 0.5), m.remainingMinutes);
    }
    EXPECT_FALSE(Purchases().HasSaleStarted(OFFER));

    // Bought once, it is never offered again: its counter is never reset.
    Iap().StartSale(OFFER);
    // The sale has just been started again, so the refusals that follow come from the purchase and
    // not from the time.
    Buy(OFFER);
    EXPECT_FALSE(Iap().IsProductAvailable(OFFER, true));
    EXPECT_FALSE(Iap().CanPurchaseNow(OFFER));
    // The rest ends for a bought offer too and its start is cleared, yet the product stays
    // unavailable because the purchase still counts.
    AdvanceMinutes(4320);
    EXPECT_FALSE(Iap().IsProductAvailable(OFFER, true));
    EXPECT_FALSE(Purchases().HasSaleStarted(OFFER));
}

// The sale is started once and the clock stands still, so the chapter alone decides the answers: 1
// and 2 are refused, 3 and 4 accepted.
TEST_F(IAPManagerTest, TheChapterConditionHoldsUnlessSkippedAndAlsoForTheIcon) {
    Iap().StartSale(OFFER);
    for (uint32_t chapter : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(chapter);
        SetChapter(chapter);
        // The second argument skips the conditions, which is why chapter 1 is accepted here and
        // refused on the next line.
        EXPECT_TRUE(Iap().IsProductAvailable(OFFER, true));
        EXPECT_EQ(Iap().IsProductAvailable(OFFER, false), chapter >= 3);
        EXPECT_EQ(Iap().CanPurchaseNow(OFFER), chapter >= 3);
        EXPECT_EQ(Iap().CheckConditions(OFFER), chapter >= 3);
    }
}

// Bad input leads to a log line and a refusal. The log is cleared between groups so that a line
// from an earlier call cannot satisfy a later check.
TEST_F(IAPManagerTest, ProductsWithoutARuleAndBadRules) {
    eng::LogCapture& log = h->Logs();
    EXPECT_FALSE(Iap().IsProductAvailable("xqr_dia_01", false));
    EXPECT_TRUE(log.Contains("[IAPManager] Invalid product config: xqr_dia_01"));
    log.Clear();
    EXPECT_EQ(Iap().GetRemainingSaleTime("xqr_dia_01").Ticks, 0);
    // Callers may ask for the remaining time of a product without a rule and get zero ticks, with
    // nothing logged.
    EXPECT_TRUE(log.Lines().empty()) << "the remaining time asks quietly";
    EXPECT_FALSE(Iap().CanPurchaseNow("xqr_dia_01"));
    EXPECT_FALSE(Iap().CheckConditions("xqr_dia_01"));

    log.Clear();
    Iap().AddProductConfig(nullptr);
    // A config without a sku is refused like a null one, hence the count of two.
    Iap().AddProductConfig(std::make_shared<IAPProductConfig>());
    EXPECT_EQ(log.Count("[IAPManager] Invalid product config"), 2);
    Iap().StartSale("");
    EXPECT_TRUE(log.Contains("[IAPManager] Invalid sale sku id"));
    Iap().StartSale(OFFER);
    // The second start meets a running sale and is reported; the first one has nothing to complain
    // about.
    Iap().StartSale(OFFER);
    EXPECT_TRUE(log.Contains("[IAPManager] Sale already started for xqr_only_one_chance"));
    Iap().OnPurchased("");
    EXPECT_TRUE(log.Contains("[IAPManager] Invalid skuId"));
}

// Only sale_a has the reset switch and the link, so whatever is reset for sale_b must come through
// sale_a.
TEST_F(IAPManagerTest, TheEndOfARestResetsTheProductAndItsLinkedProducts) {
    // The sale lasts 10 minutes and the rest ends 20 minutes after the start, not 20 after the
    // sale's end. The 1 is the purchase limit of a cycle and true the switch that resets the
    // counts.
    auto config = std::make_shared<IAPProductConfig>("sale_a", 10, 20, 1, true);
    config->SetLinkedSkuIds(std::vector<std::string>{"sale_b"});
    Iap().AddProductConfig(config);
    Iap().AddProductConfig(std::make_shared<IAPProductConfig>("sale_b", 10, 20, 1, false));
    Iap().StartSale("sale_a");
    Iap().StartSale("sale_b");
    Iap().OnPurchased("sale_a");
    Iap().OnPurchased("sale_b");
    EXPECT_FALSE(Iap().IsProductAvailable("sale_a", false)) << "bought out for this cycle";

    // Minute 15 lies between the sale's end at 10 and the rest's end at 20.
    AdvanceMinutes(15);
    EXPECT_FALSE(Iap().IsProductAvailable("sale_a", false)) << "resting";
    AdvanceMinutes(5);
    // This query comes before the checks of the starts and counts because it is what notices the
    // end of the rest and does the reset; moving the clock alone runs no game code.
    EXPECT_TRUE(Iap().IsProductAvailable("sale_a", false));
    EXPECT_FALSE(Purchases().HasSaleStarted("sale_a"));
    EXPECT_FALSE(Purchases().HasSaleStarted("sale_b"));
    EXPECT_EQ(Iap().GetCurrentPurchaseCount("sale_a"), 0);
    EXPECT_EQ(Iap().GetCurrentPurchaseCount("sale_b"), 0) << "linked products reset with the rule's switch";

    // A sale that never ends never rests; a rest of 0 keeps an ended sale resting for good.
    Iap().AddProductConfig(std::make_shared<IAPProductConfig>("endless", 0, 0, 0, false));
    Iap().AddProductConfig(std::make_shared<IAPProductConfig>("once", 10, 0, 0, false));
    Iap().StartSale("endless");
    Iap().StartSale("once");
    AdvanceMinutes(100000);
    EXPECT_TRUE(Iap().IsProductAvailable("endless", false));
    // A purchase limit of 0 does not close a product: with nothing bought, it can still be
    // purchased.
    EXPECT_TRUE(Iap().CanPurchaseNow("endless"));
    EXPECT_FALSE(Iap().IsProductAvailable("once", false));
}

TEST_F(IAPManagerTest, APurchaseGrantsTheCatalogueRewardsAndIsRecorded) {
    int purchased = 0, first = 0;
    // The event outlives this test while the lambda refers to its locals, so the listener is
    // removed at the end, with the same owner as key.
    GameEvents::OnIAPPurchased.Add(this, [&] { ++purchased; });
    Iap().OnFirstPurchased.Add(this, [&] { ++first; });
    // Balances are compared with their values before the purchase, so the test does not depend on
    // what a new player starts with.
    const int64_t dia = Currency().Dia().Value(), energy = Currency().Energy().Value();

    Buy("xqr_pack_energy_01");
    EXPECT_EQ(Currency().Dia().Value(), dia + 300);
    EXPECT_EQ(Currency().Energy().Value(), energy + 600);
    EXPECT_EQ(Currency().Dia().DisplayValue(), dia + 300) << "no screen to fly to: the display catches up";
    EXPECT_EQ(Purchases().GetPurchaseCount("xqr_pack_energy_01"), 1);
    EXPECT_EQ(Purchases().TotalPurchaseCount(), 1);
    EXPECT_EQ(Purchases().TotalPurchaseKRWPrice(), 2900);
    EXPECT_EQ(Purchases().TotalPurchaseCurrency(), eng::Decimal::FromInt64(2900));
    EXPECT_EQ(Iap().GetCurrentPurchaseCount("xqr_pack_energy_01"), 1);
    EXPECT_EQ(purchased, 1);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(Store().Unfinished().empty()) << "finished with the store once written";

    const auto complete = Tracked("te_iap_purchase_complete");
    // Stops the test if the event is missing or doubled, before its first element is read.
    ASSERT_EQ(complete.size(), 1u);
    const sdk::Properties& p = complete[0].properties;
    EXPECT_EQ(p["product_id"], "xqr_pack_energy_01");
    EXPECT_EQ(p["product_type"], "energy_pack");
    EXPECT_EQ(p["product_price"], 2900.0);
    EXPECT_EQ(p["product_price_currency"], "KRW");
    EXPECT_EQ(p["diamond_granted"], 300);
    EXPECT_EQ(p["is_first_purchase"], true);
    EXPECT_EQ(p["cumulative_purchase_count"], 1);
    EXPECT_EQ(p["cumulative_price_krw"], 2900);
    EXPECT_EQ(p["store_platform"], "google");
    // One entry for the 300 diamonds and one for the 600 energy.
    EXPECT_EQ(p["included_rewards"].size(), 2u);
    EXPECT_FALSE(p["store_transaction_id"].get<std::string>().empty());

    // The second purchase is no longer the first.
    IAP::PurchaseProduct("xqr_dia_01");
    // Sent after the first purchase is on record, so this start event must already say false.
    Iap().SendIAPTryEvent("xqr_dia_01");
    Settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(Tracked("te_iap_purchase_start").back().properties["is_first_purchase"], false);
    EXPECT_EQ(Tracked("te_iap_purchase_complete").back().properties["is_first_purchase"], false);
    EXPECT_EQ(Tracked("te_iap_purchase_complete").back().properties["cumulative_purchase_count"], 2);
    // Has to run before purchased goes out of scope.
    GameEvents::OnIAPPurchased.Remove(this);
}

// The cases share one run, so each reads its own starting values and checks the difference: 578
// diamonds, one purchase and one event, even when the store delivers three times.
TEST_F(IAPManagerTest, EachDeliveryOrderAndDuplicateGrantsAndRecordsOnce) {
    using Order = sdk::StoreStandIn::CompletionOrder;
    // The order in which the store reports the completion and the record, and how many times it
    // delivers the same transaction.
    struct Case {
        const char* name;
        Order order;
        int deliveries;
    };
    const Case cases[] = {{"completed first", Order::CompletedFirst, 1},
                          {"record first", Order::RecordFirst, 1},
                          {"duplicate", Order::CompletedFirst, 2},
                          {"duplicate, record first", Order::RecordFirst, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().SetCompletionOrder(c.order);
        const int64_t dia = Currency().Dia().Value();
        const int32_t total = Purchases().TotalPurchaseCount();
        const size_t completes = Tracked("te_iap_purchase_complete").size();
        Outcome outcome;
        outcome.deliveries = c.deliveries;
        Buy("xqr_dia_02", outcome);
        EXPECT_EQ(Currency().Dia().Value(), dia + 578);
        EXPECT_EQ(Purchases().TotalPurchaseCount(), total + 1);
        EXPECT_EQ(Tracked("te_iap_purchase_complete").size(), completes + 1);
        EXPECT_TRUE(Store().Unfinished().empty());
    }
    EXPECT_EQ(sdk::Sdk::StandIns().gameMetrics.Recorder().Count("business_event"), 0)
        << "the revenue dispatcher is not started in this fixture";
}

TEST_F(IAPManagerTest, AnUnfinishedPurchaseIsGrantedAfterARestartAndOnlyOnce) {
    // The store completed the purchase, but the game went down before it heard of it.
    Store().PurchaseScript().Push(Outcome{Outcome::Kind::Succeed, {}, {}, 1});
    // With its listeners gone, the completion reaches nobody and the store keeps the transaction
    // as unfinished. This has to happen before the purchase is started.
    IAPCallback::OnPurchaseCompletedWithArgs.Clear();
    IAP::PurchaseProduct("xqr_dia_01");
    // Waits for the store alone, since no grant is expected in this run.
    ASSERT_TRUE(h->StepUntil([] { return Store().Unfinished().size() == 1 && !Store().PurchaseInFlight(); }));
    // Kept for the second half, which must deliver this very transaction again.
    const std::string transaction = Store().Unfinished()[0].transactionId;
    const int64_t dia = Currency().Dia().Value();
    CrashAndRestart();
    Settle();
    // The new run has its listeners back, so the transaction left over is delivered and granted.
    EXPECT_EQ(Currency().Dia().Value(), dia + 110);
    EXPECT_EQ(Purchases().GetPurchaseCount("xqr_dia_01"), 1);
    EXPECT_TRUE(Store().Unfinished().empty());

    // The grant was written, but the store never heard it was done: delivered again, it adds nothing.
    {
        // Puts the finished transaction back into the store's pending list. The inner block closes
        // the stream, so the file is complete before the next run reads it.
        std::ofstream pending(std::filesystem::path(DataDir()) / sdk::StoreStandIn::PENDING_FILE);
        pending << R"([{"transactionId": ")" << transaction
                << R"(", "id": "xqr_dia_01", "price": "1100", "currency": "KRW", "priceText": "₩1100"}])";
    }
    CrashAndRestart();
    Settle();
    EXPECT_EQ(Currency().Dia().Value(), dia + 110);
    EXPECT_EQ(Purchases().GetPurchaseCount("xqr_dia_01"), 1);
    // Events are counted per run: the one sent for the grant belongs to the run before.
    EXPECT_EQ(Tracked("te_iap_purchase_complete").size(), 0u) << "nothing is recorded again";
    EXPECT_TRUE(Store().Unfinished().empty()) << "and the store is told it is done";
}

TEST_F(IAPManagerTest, AFailedPurchaseChangesNoBalanceAndReportsItsReason) {
    const int64_t dia = Currency().Dia().Value(), energy = Currency().Energy().Value();
    Iap().SendIAPTryEvent("xqr_pack_dia_01");
    // The store refuses the payment, so the balances, the purchase count and the attempt announced
    // above are all that can be checked against the fail event.
    Buy("xqr_pack_dia_01", Outcome{Outcome::Kind::Fail, sdk::PurchaseFailureReason::PaymentDeclined, {}, 1});
    EXPECT_EQ(Currency().Dia().Value(), dia);
    EXPECT_EQ(Currency().Energy().Value(), energy);
    EXPECT_EQ(Purchases().TotalPurchaseCount(), 0);
    const auto fail = Tracked("te_iap_purchase_fail");
    ASSERT_EQ(fail.size(), 1u);
    EXPECT_EQ(fail[0].properties["product_category"], "dia_pack");
    EXPECT_EQ(fail[0].properties["product_currency"], "KRW");
    EXPECT_EQ(fail[0].properties["fail_reason"], "PaymentDeclined");
    EXPECT_EQ(fail[0].properties["attempt_count"], 1);
}

// A pass has no rewards to hand out, but it goes through the same purchase path: the listeners are
// told and the complete event is sent, with 0 diamonds.
TEST_F(IAPManagerTest, APassGrantsNothingButUnlocksItsPremiumTrack) {
    const int64_t dia = Currency().Dia().Value();
    int purchased = 0;
    GameEvents::OnIAPPurchased.Add(this, [&] { ++purchased; });
    EXPECT_FALSE(Prefs::Get<PassPrefs>()->IsPurchased(PassType::Merge));
    Buy("xqr_pass_merge_0");
    EXPECT_EQ(Currency().Dia().Value(), dia);
    EXPECT_EQ(purchased, 1);
    EXPECT_TRUE(Prefs::Get<PassPrefs>()->IsPurchased(PassType::Merge));
    EXPECT_EQ(Tracked("te_iap_purchase_complete").back().properties["diamond_granted"], 0);
    GameEvents::OnIAPPurchased.Remove(this);
}

// PurchaseFixture puts this product on sale at 990 won, so the store completes the purchase
// although the catalogue has no entry for it.
TEST_F(IAPManagerTest, AProductOutsideTheCatalogueIsRecordedButNotGrantedOrReported) {
    const int64_t dia = Currency().Dia().Value();
    Buy("xqr_not_in_catalogue");
    EXPECT_EQ(Currency().Dia().Value(), dia);
    EXPECT_EQ(Purchases().GetPurchaseCount("xqr_not_in_catalogue"), 1);
    // The won total takes its price from the catalogue, not from the store, so the 990 won are not
    // added.
    EXPECT_EQ(Purchases().TotalPurchaseKRWPrice(), 0);
    EXPECT_TRUE(
        h->Logs().Contains("[IAPEvents] AddKrwPrice(xqr_not_in_catalogue): Cannot find catalog item."));
    EXPECT_TRUE(Tracked("te_iap_purchase_complete").empty());
    // The transaction is still finished, so the store does not deliver it again at the next start.
    EXPECT_TRUE(Store().Unfinished().empty());
}

TEST_F(IAPManagerTest, ProductsWhoseContentAScreenDecidesAreGrantedThroughTheDispatcher) {
    // The rewards come from a function registered for the sku, which the dispatcher uses in place
    // of a catalogue entry.
    Iap().Dispatcher().SetRewardSource("xqr_miniboard_dia_pkg", [] {
        RewardItem dia;
        dia.rewardType = RewardType::Dia;
        dia.qty = 700;
        return std::vector<RewardItem>{dia};
    });
    const int64_t dia = Currency().Dia().Value();
    EXPECT_TRUE(Iap().Dispatcher().Grant("xqr_miniboard_dia_pkg", "tx-event-1"));
    EXPECT_FALSE(Iap().Dispatcher().Grant("xqr_miniboard_dia_pkg", "tx-event-1"));
    // A grant needs a transaction id, because that is what a repeat is recognised by. Of the three
    // calls only the first pays, which leaves 700 and not 2100.
    EXPECT_FALSE(Iap().Dispatcher().Grant("xqr_miniboard_dia_pkg", ""));
    EXPECT_EQ(Currency().Dia().Value(), dia + 700);
    // Waits until the mark of the grant is written, so that the next run can find it.
    Settle();
    // Granted marks are saved: a later run refuses the same transaction.
    Restart(1);
    EXPECT_FALSE(Iap().Dispatcher().Grant("xqr_miniboard_dia_pkg", "tx-event-1"));
    EXPECT_EQ(Currency().Dia().Value(), dia + 700);
}

TEST_F(IAPManagerTest, TheStartEventNeedsTheStoresDataOfTheProduct) {
    Iap().SendIAPTryEvent("xqr_dia_01");
    const auto start = Tracked("te_iap_purchase_start");
    ASSERT_EQ(start.size(), 1u);
    const sdk::Properties& p = start[0].properties;
    EXPECT_EQ(p["product_type"], "dia_products");
    EXPECT_EQ(p["product_price"], 1100.0);
    EXPECT_EQ(p["product_price_krw"], 1100);
    EXPECT_EQ(p["is_first_purchase"], true);
    // Outside the catalogue, or unknown to the store: nothing is sent.
    Iap().SendIAPTryEvent("xqr_not_in_catalogue");
    // The fixture's price list has xqr_dia_01 and xqr_dia_02 but not this sku, so the store has no
    // price to report.
    Iap().SendIAPTryEvent("xqr_dia_06");
    EXPECT_EQ(Tracked("te_iap_purchase_start").size(), 1u);
    // Counts diamonds only: the pack's 600 energy is left out of the 300.
    EXPECT_EQ(IAPManager::GetDiaCount(Iap().FindCatalogItem("xqr_pack_energy_01")->Rewards), 300);
}

} // namespace
