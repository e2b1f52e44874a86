// The event's packages and parade as a player meets them: opened from the banners and the board, bought in
// the store stand-in and granted once by the purchase dispatcher (also for a purchase the last run left
// unfinished), capped at six, and the parade claimed strictly in order with its paid cell bought once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board/scene/GameContentsManager.h"
#include "data/ParadeDataSO.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/DailyGiftPrefs.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/PrefSystem.h"
#include "features/IAPManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "miniboard/parade/UI_MiniBoard_Parade.h"
#include "miniboard/parade/UI_Parade_Cell.h"
#include "miniboard/parade/UI_Parade_Cell_Purchase.h"
#include "miniboard/purchases/MiniBoardPurchases.h"
#include "miniboard/purchases/UI_MiniBoard_Package.h"
#include "miniboard/purchases/UI_MiniBoard_Package_Cell.h"
#include "miniboard/screens/MiniBoardScreens.h"
#include "miniboard/screens/UI_MiniBoard_Board.h"
#include "sdk/Sdk.h"
#include "sdk/StoreStandIn.h"
#include "tests/scenario/meta/MetaFixture.h"
#include "ui/UI_IAPButton.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

namespace {

constexpr double DAY = 86400;
constexpr MiniBoardEventType WINTER = MiniBoardEventType::SnowFlake;
constexpr const char* PACKAGE = "UI_MiniBoard_Package_SnowFlake/Popup/";
constexpr const char* PARADE = "UI_MiniBoard_Parade_SnowFlake/Popup/ScrollView/Viewport/Content/";
constexpr const char* DIA_SKU = "xqr_miniboard_dia_pkg";
constexpr const char* FESTIVAL_1 = "xqr_miniboard_festival_1";

class MiniBoardPurchaseScenario : public MetaFixture {
protected:
    using Outcome = sdk::StoreStandIn::PurchaseOutcome;

    void SetUp() override { ASSERT_TRUE(StartInWinter()); }

    /// On the board, 2025-12-26 (inside the winter event), chapter 2, the event unlocked.
    bool StartInWinter() {
        LoadProducts();
        h->AdvanceUtc(-365 * DAY);
        if (!BootToBoard() || !StepUntil(OverlayGone, 5)) return false;
        Meta()->Chapter().SetValue(2);
        GameContentsManager* contents = Main::GameContents();
        contents->CheckMiniBoardEvent();
        contents->UnlockContents(GameContentsManager::MiniBoardContentKey(WINTER), true);
        return contents->CurrentEventType() == WINTER;
    }
    static sdk::StoreStandIn& Store() { return sdk::Sdk::StandIns().store; }
    static void LoadProducts() {
        std::ifstream in(std::string(QH_ASSETS_DIR) + "/resources/Platform/StoreProducts.json");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(Store().LoadProducts(text.str()).Ok());
    }
    static MiniBoardEventPrefs* Record() { return Prefs::Get<MiniBoardEventPrefs>(); }
    static int64_t Dia() { return Prefs::Get<CurrencyPrefs>()->Dia().Value(); }
    static UI_MiniBoard_Package* Package() { return Main::UI()->GetPopup<UI_MiniBoard_Package>(); }
    static UI_MiniBoard_Parade* Parade() { return Main::UI()->GetPopup<UI_MiniBoard_Parade>(); }
    static int DiaCount() {
        return MiniBoardPurchases::PurchaseCount(WINTER, MiniBoardPackageType::DiaPackage);
    }

    void Tap(const std::string& path) {
        const eng::Status tapped = h->TapObject(path);
        ASSERT_TRUE(tapped.Ok()) << tapped.ErrorText();
        h->Step(2);
    }
    void Settle() {
        ASSERT_TRUE(StepUntil(
            [] {
                PrefSystem::WaitForWrites();
                return !Store().PurchaseInFlight() && Store().PendingCallbacks() == 0 &&
                       Main::IAP()->Dispatcher().PendingCount() == 0;
            },
            10));
        h->Advance(2);
    }
    bool OpenFromBanners(const char* button) {
        MiniBoardScreens::OpenBanners(WINTER);
        if (!StepUntil([] { return Main::UI()->GetPopup<UI_Popup>() != nullptr; }, 2)) return false;
        h->Advance(0.5);
        return h->TapObject(std::string("UI_MiniBoard_Banners_SnowFlake/Popup/") + button).Ok();
    }
    /// The parade with its first paid cell (the third) current.
    UI_Parade_Cell_Purchase* OpenAtThePaidCell() {
        Record()->SetParadeProgress(WINTER, 2);
        MiniBoardScreens::OpenParade(WINTER);
        if (!StepUntil([] { return Parade() != nullptr; }, 2)) return nullptr;
        h->Advance(0.8);
        return dynamic_cast<UI_Parade_Cell_Purchase*>(Parade()->Cells()[2]);
    }
    static std::string CountText(UI_MiniBoard_Package_Cell* cell) {
        auto* text = Extensions::FindChild<UI_Text>(cell->GetGameObject(), "text_PurchaseCount");
        return text ? text->Text() : std::string();
    }
};

TEST_F(MiniBoardPurchaseScenario, APackageFromTheBannersIsGrantedOnceForTheEvent) {
    ASSERT_TRUE(OpenFromBanners("button_Packages"));
    ASSERT_TRUE(StepUntil([] { return Package() != nullptr; }, 2));
    h->Advance(0.6);
    h->Screenshot("/tmp/mb_package_snowflake.png");
    const int64_t dia = Dia();
    const int64_t stored = Record()->GetTotalItemStorageCount(WINTER);
    EXPECT_EQ(CountText(Package()->DiaPackCell()), "Available 6/6");

    // The store delivers the completion twice: one grant.
    Store().PurchaseScript().Push({Outcome::Kind::Succeed, {}, sdk::Delay::Frames(20), 2});
    Tap(std::string(PACKAGE) + "cell_DiaPack/button_IAP");
    Settle();
    EXPECT_EQ(Dia(), dia + 700);
    EXPECT_EQ(Record()->GetTotalItemStorageCount(WINTER), stored + 106);
    EXPECT_EQ(Record()->GetHighestValueCount(WINTER), (std::pair<int, int64_t>{7, 2}));
    EXPECT_EQ(DiaCount(), 1);
    EXPECT_EQ(MiniBoardPurchases::PurchaseCount(WINTER, MiniBoardPackageType::EnergyPackage), 0);
    EXPECT_EQ(CountText(Package()->DiaPackCell()), "Available 5/6");
    EXPECT_EQ(CountText(Package()->EnergyPackCell()), "Available 6/6");
    EXPECT_TRUE(Store().Unfinished().empty());
    const auto reports = Tracked("te_iap_purchase_complete");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].properties["diamond_granted"], 700);

    // The same event's board popup opens the same packages.
    Package()->Close();
    h->Advance(1);
    Main::GameContents()->OpenMiniBoard(WINTER);
    ASSERT_TRUE(StepUntil(
        [] {
            auto* board = Main::UI()->GetPopup<UI_MiniBoard_Board>();
            return board && board->IsSetUp();
        },
        3));
    h->Advance(0.5);
    Tap("UI_MiniBoard_Board_SnowFlake/Popup/Bottom/button_Package");
    ASSERT_TRUE(StepUntil([] { return Package() != nullptr; }, 2));
    EXPECT_EQ(CountText(Package()->DiaPackCell()), "Available 5/6");
}

// The seventh package cannot be bought: the button takes no tap and the store is never asked.
TEST_F(MiniBoardPurchaseScenario, TheSixthPurchaseClosesThePackage) {
    Record()->AddPurchaseCount(WINTER, "DiaPackage", 5);
    MiniBoardScreens::OpenPackage(WINTER);
    ASSERT_TRUE(StepUntil([] { return Package() != nullptr; }, 2));
    h->Advance(0.6);
    Tap(std::string(PACKAGE) + "cell_DiaPack/button_IAP");
    Settle();
    EXPECT_EQ(DiaCount(), 6);
    EXPECT_EQ(CountText(Package()->DiaPackCell()), "Available 0/6");
    EXPECT_FALSE(MiniBoardPurchases::CanBuyPackage(WINTER, MiniBoardPackageType::DiaPackage));
    const int64_t dia = Dia();
    (void)h->TapObject(std::string(PACKAGE) + "cell_DiaPack/button_IAP");
    h->Step(2);
    EXPECT_FALSE(Store().PurchaseInFlight());
    Settle();
    EXPECT_EQ(Dia(), dia);
    EXPECT_EQ(DiaCount(), 6);
    EXPECT_TRUE(MiniBoardPurchases::CanBuyPackage(WINTER, MiniBoardPackageType::EnergyPackage));
}

// A package purchase the last run left unfinished is granted at the next start, once, to the running event,
// even before the schedule was first checked.
TEST_F(MiniBoardPurchaseScenario, APackagePendingAtQuitIsGrantedOnceAtTheNextStart) {
    const int64_t dia = Dia();
    h->GetRuntime().Quit();
    PrefSystem::WaitForWrites();
    {
        std::ofstream pending(std::filesystem::path(dataDir) / sdk::StoreStandIn::PENDING_FILE);
        pending << R"([{"transactionId": "tx-mb-1", "id": "xqr_miniboard_dia_pkg", "price": "4900",)"
                << R"( "currency": "KRW", "priceText": "₩4,900"}])";
    }
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Restart();
        ResetMetaStatics();
        ASSERT_TRUE(StartInWinter());
        Settle();
        EXPECT_EQ(Dia(), dia + 700);
        EXPECT_EQ(DiaCount(), 1);
        EXPECT_EQ(Record()->GetTotalItemStorageCount(WINTER), 106);
        EXPECT_TRUE(Store().Unfinished().empty());
    }
    MiniBoardScreens::OpenPackage(WINTER);
    ASSERT_TRUE(StepUntil([] { return Package() != nullptr; }, 2));
    EXPECT_EQ(CountText(Package()->DiaPackCell()), "Available 5/6");
}

// A purchase goes to the event it was started for, also when another one is current by the time it lands.
TEST_F(MiniBoardPurchaseScenario, APurchaseGoesToTheEventItWasStartedFor) {
    MiniBoardPurchases::MarkPurchaseEvent(DIA_SKU, MiniBoardEventType::Sakura);
    ASSERT_TRUE(Main::IAP()->Dispatcher().Grant(DIA_SKU, "tx-sakura"));
    EXPECT_EQ(MiniBoardPurchases::PurchaseCount(MiniBoardEventType::Sakura, MiniBoardPackageType::DiaPackage),
              1);
    EXPECT_EQ(Record()->GetTotalItemStorageCount(MiniBoardEventType::Sakura), 106);
    EXPECT_EQ(DiaCount(), 0);
    // The mark is spent: the next purchase goes to the current event.
    ASSERT_TRUE(Main::IAP()->Dispatcher().Grant(DIA_SKU, "tx-winter"));
    EXPECT_EQ(DiaCount(), 1);
}

TEST_F(MiniBoardPurchaseScenario, TheParadeIsClaimedInOrderAndItsPaidCellOnce) {
    ASSERT_TRUE(OpenFromBanners("button_Parade"));
    ASSERT_TRUE(StepUntil([] { return Parade() != nullptr; }, 2));
    h->Advance(0.8);
    h->Screenshot("/tmp/mb_parade_snowflake.png");
    UI_MiniBoard_Parade* parade = Parade();
    ASSERT_EQ(parade->Cells().size(), 15u);
    EXPECT_EQ(parade->Cells()[0]->State(), CellState::Ready);
    EXPECT_EQ(parade->Cells()[2]->State(), CellState::Lock);

    // A locked cell takes no claim, whatever its button.
    const int64_t dia = Dia();
    parade->Cells()[1]->OnClaim();
    EXPECT_EQ(Record()->GetParadeProgress(WINTER), 0);

    const int64_t stored = Record()->GetTotalItemStorageCount(WINTER);
    Tap(std::string(PARADE) + "cell_0/button_Claim");
    h->Screenshot("/tmp/mb_parade_snowflake_first_claim.png");
    EXPECT_EQ(Record()->GetParadeProgress(WINTER), 1);
    EXPECT_EQ(Record()->GetTotalItemStorageCount(WINTER), stored + 10);
    auto claims = Tracked("te_parade_cell_claimed");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].properties["parade_id"], "parade_snowflake");
    EXPECT_EQ(claims[0].properties["parade_index"], 1);
    EXPECT_EQ(claims[0].properties["cell_type"], "Free");
    // A second tap on the claimed cell gives nothing.
    parade->Cells()[0]->OnClaim();
    EXPECT_EQ(Record()->GetParadeProgress(WINTER), 1);
    h->Advance(1);
    Tap(std::string(PARADE) + "cell_1/button_Claim");
    EXPECT_EQ(Record()->GetParadeProgress(WINTER), 2);
    EXPECT_EQ(Tracked("te_parade_cell_claimed").back().properties["cell_type"], "Ad");
    h->Advance(1);

    // The paid cell: bought in the store, granted by the dispatcher, the track moves on by one.
    auto* paid = dynamic_cast<UI_Parade_Cell_Purchase*>(parade->Cells()[2]);
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(paid->Sku(), FESTIVAL_1);
    Store().PurchaseScript().Push({Outcome::Kind::Succeed, {}, sdk::Delay::Frames(20), 2});
    Tap(std::string(PARADE) + "cell_2/button_Claim");
    EXPECT_TRUE(paid->IsWaiting());
    Settle();
    EXPECT_FALSE(paid->IsWaiting());
    EXPECT_EQ(Record()->GetParadeProgress(WINTER), 3);
    EXPECT_EQ(Dia(), dia + 300) << "the paid cell's diamonds; the ad cell gave energy";
    EXPECT_EQ(Tracked("te_parade_cell_claimed").back().properties["cell_type"], "Purchase");
    EXPECT_EQ(parade->Cells()[2]->State(), CellState::Claimed);
    EXPECT_EQ(parade->Cells()[3]->State(), CellState::Ready);
    h->Screenshot("/tmp/mb_parade_snowflake_claimed.png");

    // Another purchase of the same product is granted but claims no further cell.
    ASSERT_TRUE(Main::IAP()->Dispatcher().Grant(FESTIVAL_1, "tx-again"));
    EXPECT_EQ(Record()->GetParadeProgress(WINTER), 3);
    EXPECT_EQ(Dia(), dia + 600);
}

TEST_F(MiniBoardPurchaseScenario, APaidCellNeedsTheStoreAndShowsItsPrice) {
    UI_Parade_Cell_Purchase* paid = OpenAtThePaidCell();
    ASSERT_NE(paid, nullptr);
    auto* price = Extensions::FindChild<UI_Text>(paid->GetGameObject(), "text_Price");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->Text(), "₩2,900");
    EXPECT_EQ(Parade()->ScrollsFinished(), 1) << "the track scrolled to its current cell";
}

// Without a store the paid cell shows no price and its claim starts nothing.
TEST_F(MiniBoardPurchaseScenario, WithoutTheStoreAPaidCellBuysNothing) {
    Restart();
    ResetMetaStatics();
    Store().StartScript().Push({sdk::StoreStandIn::StartOutcome::Kind::Never, {}});
    ASSERT_TRUE(StartInWinter());
    UI_Parade_Cell_Purchase* paid = OpenAtThePaidCell();
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(Extensions::FindChild<UI_Text>(paid->GetGameObject(), "text_Price")->Text(), "No Product");
    paid->OnClaim();
    EXPECT_TRUE(h->Logs().Contains("IAP not initialized"));
    EXPECT_FALSE(paid->IsWaiting());
    EXPECT_FALSE(Store().PurchaseInFlight());
    EXPECT_EQ(Record()->GetParadeProgress(WINTER), 2);
}

// A paid cell rebuilt while its purchase runs leaves the dispatcher with the old copy; the grant that lands
// later moves the track once and the new cells show it.
TEST_F(MiniBoardPurchaseScenario, APaidCellRebuiltDuringItsPurchaseLeavesNoListener) {
    ASSERT_NE(OpenAtThePaidCell(), nullptr);
    Store().PurchaseScript().Push({Outcome::Kind::Never, {}, {}, 1});
    Tap(std::string(PARADE) + "cell_2/button_Claim");
    ASSERT_TRUE(dynamic_cast<UI_Parade_Cell_Purchase*>(Parade()->Cells()[2])->IsWaiting());
    Parade()->Set(WINTER);
    h->Step(3);
    ASSERT_TRUE(Main::IAP()->Dispatcher().Grant(FESTIVAL_1, "tx-late"));
    EXPECT_EQ(Record()->GetParadeProgress(WINTER), 3);
    h->Step(2);
    Parade()->Set(WINTER);
    EXPECT_EQ(Parade()->Cells()[2]->State(), CellState::Claimed);
    EXPECT_EQ(Parade()->Cells()[3]->State(), CellState::Ready);
}

// Opened for two events side by side: each type's own table and art.
TEST_F(MiniBoardPurchaseScenario, EachEventHasItsOwnPackagesAndParade) {
    constexpr MiniBoardEventType SAKURA = MiniBoardEventType::Sakura;
    MiniBoardScreens::OpenPackage(SAKURA);
    ASSERT_TRUE(StepUntil([] { return Package() != nullptr; }, 2));
    h->Advance(0.8);
    h->Screenshot("/tmp/mb_package_sakura.png");
    EXPECT_EQ(Package()->DiaPackCell()->GetRewards()[1].group, int(SAKURA));
    Package()->Close();
    h->Advance(1);
    MiniBoardScreens::OpenParade(SAKURA);
    ASSERT_TRUE(StepUntil([] { return Parade() != nullptr; }, 2));
    h->Advance(0.8);
    h->Screenshot("/tmp/mb_parade_sakura.png");
    ASSERT_NE(Parade()->Table(), nullptr);
    EXPECT_EQ(Parade()->Table()->key, "parade_sakura");
}

// The event's gift calendar starts over with a new run of the event, never within the run it belongs to.
TEST_F(MiniBoardPurchaseScenario, TheGiftCalendarRestartsOnlyWithANewRun) {
    DailyGiftPrefs* gifts = Prefs::Get<DailyGiftPrefs>();
    const std::string key =
        std::string(MiniBoardScreens::DAILY_GIFT_KEY) + MiniBoardScreens::LowerName(WINTER);
    const std::string start = "2025-12-22";
    Record()->ResetEventBoard(WINTER, start);
    DailyGiftData taken = gifts->GetData(key);
    taken.day = 3;
    gifts->UpdateData(key, taken);
    Record()->ResetEventBoard(WINTER, start);
    EXPECT_EQ(gifts->GetData(key).day, 3) << "the same run started again keeps its days";
    Record()->ResetEventBoard(WINTER, "2026-12-22");
    EXPECT_EQ(gifts->GetData(key).day, DailyGiftData().day) << "a new run starts at day 1";
}

} // namespace
