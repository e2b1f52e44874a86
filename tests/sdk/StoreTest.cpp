#include "engine/base/Log.h"
#include "sdk/StoreStandIn.h"
#include "SdkFixture.h"

#include <set>
#include <string>
#include <vector>

using namespace sdk;
using Outcome = StoreStandIn::PurchaseOutcome;

namespace {

// The price comes once as text and once as a number, and the second entry has no priceText or
// title, so the store has to fill them in.
constexpr const char* PRODUCTS = R"([
  {"id": "xqr_dia_1", "price": "1100", "currency": "KRW", "priceText": "₩1,100", "title": "Diamonds"},
  {"id": "xqr_pass", "type": "NonConsumable", "price": 9.99, "currency": "USD"}
])";

/// Answers every confirmation with a fixed choice after a frame and remembers what it was asked.
class FakeConfirm final : public IPurchasePresenter {
public:
    explicit FakeConfirm(bool buy) : _buy(buy) {}
    void Confirm(const std::string& title, const std::string& priceText,
                 std::function<void(bool)> done) override {
        asked.push_back(title + " " + priceText);
        // Both values are copied into the callback, so it needs nothing from this object when it
        // runs.
        _delivery.Next([done, buy = _buy] { done(buy); });
    }
    std::vector<std::string> asked;

private:
    bool _buy;
    Delivery _delivery;
};

class StoreTest : public test::SdkFixture {
protected:
    StoreTest() { Watch(store); }

    void Watch(StoreStandIn& s) {
        s.PurchaseCompleted().Add(this, [this](const std::string& sku) { Note("completed " + sku); });
        s.PurchaseCompletedWithRecord().Add(this, [this](const PurchaseRecord& r) {
            Note("record " + r.product.id);
            records.push_back(r);
        });
        s.PurchaseFailed().Add(this, [this](const std::string& sku, PurchaseFailureReason reason) {
            Note(std::string("failed ") + sku + " " + PurchaseFailureReasonName(reason));
        });
        s.LoadingShown().Add(this, [this](const std::string& sku) { Note("loading " + sku); });
        s.LoadingHidden().Add(this, [this](const std::string& sku, bool ok) {
            Note("hidden " + sku + (ok ? " ok" : " failed"));
        });
    }
    void Note(std::string what) { events.push_back(std::move(what)); }

    // One frame is enough for a start with no scripted delay. A failed ASSERT here ends only this
    // helper, not the test.
    void StartReady(StoreStandIn& s) {
        ASSERT_TRUE(s.LoadProducts(PRODUCTS));
        s.Initialize();
        Frame();
        ASSERT_TRUE(s.IsInitialized());
    }

    StoreStandIn store;
    std::vector<std::string> events;
    std::vector<PurchaseRecord> records;
};

} // namespace

TEST_F(StoreTest, ReadyAfterItsDelayWithProductData) {
    ASSERT_TRUE(store.LoadProducts(PRODUCTS));
    store.StartScript().Push({StoreStandIn::StartOutcome::Kind::Ready, Delay::Frames(3)});
    store.Initialize();
    Frames(2);
    EXPECT_FALSE(store.IsInitialized());
    // Products stay hidden until the store is ready, although the list was loaded before.
    EXPECT_FALSE(store.GetProduct("xqr_dia_1"));
    Frame();
    EXPECT_TRUE(store.IsInitialized());
    auto dia = store.GetProduct("xqr_dia_1");
    ASSERT_TRUE(dia);
    EXPECT_EQ(dia->metadata.price, *eng::Decimal::Parse("1100"));
    EXPECT_EQ(dia->metadata.isoCurrencyCode, "KRW");
    EXPECT_EQ(dia->metadata.priceText, "₩1,100");
    auto pass = store.GetProduct("xqr_pass");
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->type, ProductType::NonConsumable);
    // The JSON number keeps its written digits, without a binary rounding tail. The missing price
    // text is built from currency and price, and the missing title becomes the id.
    EXPECT_EQ(pass->metadata.price.ToString(), "9.99");
    EXPECT_EQ(pass->metadata.priceText, "USD 9.99");
    EXPECT_EQ(pass->metadata.title, "xqr_pass");
    EXPECT_FALSE(store.GetProduct("unknown"));
}

TEST_F(StoreTest, NeverReadyIgnoresPurchases) {
    store.StartScript().Push({StoreStandIn::StartOutcome::Kind::Never, {}});
    ASSERT_TRUE(store.LoadProducts(PRODUCTS));
    store.Initialize();
    // A purchase before the store is ready raises no event, not even a failure; only the recorder
    // shows it.
    store.Purchase("xqr_dia_1");
    Frames(20);
    EXPECT_FALSE(store.IsInitialized());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(store.Recorder().Count("purchase_ignored"), 1);
}

TEST_F(StoreTest, BadProductListsChangeNothing) {
    ASSERT_TRUE(store.LoadProducts(PRODUCTS));
    const char* bad[] = {
        "{not json",
        R"({"id": "x"})",
        R"([{"price": "1", "currency": "KRW"}])",
        R"([{"id": "x", "price": "one", "currency": "KRW"}])",
        R"([{"id": "x", "price": "1"}])",
        R"([{"id": "x", "price": "1", "currency": "KRW", "type": "Rental"}])",
    };
    // The rows are, in order: broken JSON, an object instead of an array, no id, a price that does
    // not parse, no currency, an unknown type.
    for (const char* json : bad)
        EXPECT_FALSE(store.LoadProducts(json)) << json;
    StartReady(store);
    EXPECT_TRUE(store.GetProduct("xqr_pass"));
}

TEST_F(StoreTest, SuccessfulPurchaseInEitherCompletionOrder) {
    struct Case {
        StoreStandIn::CompletionOrder order;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {StoreStandIn::CompletionOrder::CompletedFirst,
         {"loading xqr_dia_1", "completed xqr_dia_1", "record xqr_dia_1", "hidden xqr_dia_1 ok"}},
        {StoreStandIn::CompletionOrder::RecordFirst,
         {"loading xqr_dia_1", "record xqr_dia_1", "completed xqr_dia_1", "hidden xqr_dia_1 ok"}},
    };
    StartReady(store);
    for (const Case& c : cases) {
        events.clear();
        store.SetCompletionOrder(c.order);
        store.Purchase("xqr_dia_1");
        EXPECT_TRUE(events.empty());
        Frame();
        EXPECT_EQ(events, (std::vector<std::string>{"loading xqr_dia_1"}));
        Frames(3);
        // Only completed and record swap places; loading comes first and hidden last in both
        // orders.
        EXPECT_EQ(events, c.expected);
    }
    // The records are not cleared between rounds. Buying the same product twice gives two
    // transactions, and both stay unfinished because nothing here finishes them.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].transactionId, records[1].transactionId);
    EXPECT_EQ(records[0].product.metadata.title, "Diamonds");
    EXPECT_EQ(store.Unfinished().size(), 2u);
}

TEST_F(StoreTest, FailuresGiveTheirReasonThenHideTheLoading) {
    StartReady(store);
    for (PurchaseFailureReason reason :
         {PurchaseFailureReason::UserCancelled, PurchaseFailureReason::PaymentDeclined,
          PurchaseFailureReason::PurchasingUnavailable, PurchaseFailureReason::Unknown}) {
        events.clear();
        // The last field is the number of times a result is delivered. Five frames cover the
        // loading event, the delay of two and the hiding.
        store.PurchaseScript().Push({Outcome::Kind::Fail, reason, Delay::Frames(2), 1});
        store.Purchase("xqr_dia_1");
        Frames(5);
        EXPECT_EQ(events, (std::vector<std::string>{"loading xqr_dia_1",
                                                    std::string("failed xqr_dia_1 ") +
                                                        PurchaseFailureReasonName(reason),
                                                    "hidden xqr_dia_1 failed"}));
    }
    events.clear();
    // An unknown product is refused without showing the loading, so no hidden event follows. None
    // of the failures leaves a transaction behind.
    store.Purchase("unknown");
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"failed unknown ProductUnavailable"}));
    EXPECT_TRUE(store.Unfinished().empty());
}

TEST_F(StoreTest, SecondPurchaseInFlightFailsAsPending) {
    StartReady(store);
    // Four frames of delay keep the first purchase open while the second arrives. The refusal
    // touches neither the loading display nor the first purchase, which still completes.
    store.PurchaseScript().Push({Outcome::Kind::Succeed, {}, Delay::Frames(4), 1});
    store.Purchase("xqr_dia_1");
    Frame();
    store.Purchase("xqr_pass");
    Frames(6);
    EXPECT_EQ(events,
              (std::vector<std::string>{"loading xqr_dia_1", "failed xqr_pass ExistingPurchasePending",
                                        "completed xqr_dia_1", "record xqr_dia_1", "hidden xqr_dia_1 ok"}));
    EXPECT_FALSE(store.PurchaseInFlight());
}

TEST_F(StoreTest, NoAnswerKeepsThePurchaseInFlightAndDuplicatesShareATransaction) {
    StartReady(store);
    // The result is delivered twice as one transaction: two records share an id and count once
    // among the unfinished. A receiver can recognise the repeat by that id.
    store.PurchaseScript().Push({Outcome::Kind::Succeed, {}, {}, 2});
    store.Purchase("xqr_dia_1");
    Frames(3);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].transactionId, records[1].transactionId);
    EXPECT_EQ(store.Unfinished().size(), 1u);

    events.clear();
    store.PurchaseScript().Push({Outcome::Kind::Never, {}, {}, 1});
    store.Purchase("xqr_pass");
    Frames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"loading xqr_pass"}));
    EXPECT_TRUE(store.PurchaseInFlight());
}

TEST_F(StoreTest, PresenterConfirmsOrCancels) {
    StartReady(store);
    auto cancel = std::make_shared<FakeConfirm>(false);
    store.SetPresenter(cancel);
    store.Purchase("xqr_dia_1");
    Frames(4);
    EXPECT_EQ(cancel->asked, (std::vector<std::string>{"Diamonds ₩1,100"}));
    EXPECT_EQ(events, (std::vector<std::string>{"loading xqr_dia_1", "failed xqr_dia_1 UserCancelled",
                                                "hidden xqr_dia_1 failed"}));

    events.clear();
    store.SetPresenter(std::make_shared<FakeConfirm>(true));
    store.Purchase("xqr_dia_1");
    Frames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"loading xqr_dia_1", "completed xqr_dia_1",
                                                "record xqr_dia_1", "hidden xqr_dia_1 ok"}));

    // A scripted outcome still wins over the presenter.
    events.clear();
    store.PurchaseScript().Push({Outcome::Kind::Fail, PurchaseFailureReason::PaymentDeclined, {}, 1});
    store.Purchase("xqr_dia_1");
    Frames(4);
    // Entry 0 is the loading event, so the reason stands at 1. The presenter still set here would
    // have said yes.
    EXPECT_EQ(events[1], "failed xqr_dia_1 PaymentDeclined");
}

TEST_F(StoreTest, UnfinishedTransactionsAreDeliveredAgainAtTheNextStart) {
    StartReady(store);
    store.Purchase("xqr_dia_1");
    store.Purchase("xqr_pass"); // refused: one in flight
    Frames(3);
    store.Purchase("xqr_pass");
    Frames(3);
    ASSERT_EQ(records.size(), 2u);
    std::string finished = records[0].transactionId;
    std::string kept = records[1].transactionId;

    // Each restart delivers what is still unfinished, with the product data it was bought with.
    const std::vector<std::vector<std::string>> expected = {
        {"completed xqr_dia_1", "record xqr_dia_1", "completed xqr_pass", "record xqr_pass"},
        {"completed xqr_pass", "record xqr_pass"},
        {"completed xqr_pass", "record xqr_pass"},
        {},
    };
    // Restart 0 delivers both and finishes the diamonds, 1 delivers the pass and finishes nothing,
    // 2 delivers it again and finishes it, and 3 has nothing left. No loading events accompany a
    // redelivery.
    for (size_t restart = 0; restart < expected.size(); ++restart) {
        events.clear();
        records.clear();
        StoreStandIn next;
        Watch(next);
        // With an empty product list, the 9.99 checked below can only come from the saved
        // transaction.
        ASSERT_TRUE(next.LoadProducts("[]"));
        next.Initialize();
        EXPECT_TRUE(events.empty());
        Frames(2);
        EXPECT_EQ(events, expected[restart]) << "restart " << restart;
        if (restart == 0) {
            EXPECT_EQ(records[1].product.metadata.price.ToString(), "9.99");
            next.FinishTransaction(finished);
        }
        if (restart == 2) {
            EXPECT_EQ(records[0].transactionId, kept);
            next.FinishTransaction(kept);
        }
    }
    // Finishing the last transaction removes the file.
    EXPECT_FALSE(eng::Files::Exists(StoreStandIn::PENDING_FILE).Value());
}

TEST_F(StoreTest, UnreadablePendingFileIsMovedAside) {
    // The text is cut off inside an object. The start still succeeds with nothing to deliver, and
    // the file is kept under a new name instead of being lost.
    ASSERT_TRUE(eng::Files::WriteAtomic(StoreStandIn::PENDING_FILE, "[{"));
    eng::LogCapture log;
    store.Initialize();
    Frame();
    EXPECT_TRUE(store.IsInitialized());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.Contains("unreadable"));
    EXPECT_TRUE(eng::Files::Exists(std::string(StoreStandIn::PENDING_FILE) + ".bad").Value());
}
