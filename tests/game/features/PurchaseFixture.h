#pragma once
/// Runs Main headless on a data folder of the test's own, with the store stand-in selling the catalogue in
/// won: purchases can be made, delivered in any order, again after a restart, or never answered.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/IAPPrefs.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/WorkerPool.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Platform.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "features/IAPManager.h"
#include "frame/assets/ResourceManager.h"
#include "frame/boot/GameStartup.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/FrameRecords.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/managers/MemoryFrameRecords.h"
#include "sdk/Sdk.h"
#include "services/analytics/Analysis.h"
#include "services/store/IAP.h"
#include "services/store/IAPCallback.h"
#include "tests/game/TestGame.h"
#include "ui/UI_IAPButton.h"

class PurchaseFixture : public TestGame {
protected:
    using Outcome = sdk::StoreStandIn::PurchaseOutcome;
    static constexpr const char* SCENE = "PurchaseTestScene";

    void Start(int64_t utcTicks) override { Start(utcTicks, true); }
    /// A run of the game on the test's folder, in an empty scene: analytics on (region "KR"), the store ready
    /// unless storeStarts is false.
    void Start(int64_t utcTicks, bool storeStarts) {
        StartEngine(utcTicks);
        GameStartup::RegisterTypes();
        if (!eng::SceneManager::IsRegistered(SCENE)) eng::SceneManager::Register(SCENE, [](eng::Scene&) {});
        ASSERT_TRUE(h->LoadScene(SCENE));
        AddProducts();
        if (!storeStarts) Store().StartScript().Push({sdk::StoreStandIn::StartOutcome::Kind::Never, {}});
        Main::Instance();
        ASSERT_TRUE(h->StepUntil([storeStarts] {
            return Main::Event()->IsEnabled() && Main::Resource()->IsInitialized() &&
                   Main::Locale()->IsInitialized() && (!storeStarts || Store().IsInitialized());
        }));
        h->Step(2);
    }

    /// The focus loss that saves, then the next run secondsLater of UTC time afterwards.
    void Restart(double secondsLater) {
        RestartAfter(int64_t(secondsLater * double(eng::UtcClock::TICKS_PER_SECOND)));
    }
    /// A crash, then the next run.
    void CrashAndRestart() { Start(eng::UtcClock::NowTicks()); }
    /// Every catalogue product at its won price.
    static void AddProducts() {
        static const std::vector<std::pair<const char*, int>> prices = {
            {"xqr_dia_01", 1100},          {"xqr_dia_02", 5500},         {"xqr_pack_energy_01", 2900},
            {"xqr_pack_energy_02", 4400},  {"xqr_pack_dia_01", 4500},    {"xqr_pack_dia_02", 6500},
            {"xqr_pass_level_0", 16000},   {"xqr_pass_merge_0", 9900},   {"xqr_pass_order_0", 16000},
            {"xqr_only_one_chance", 1100}, {"xqr_not_in_catalogue", 990}};
        for (const auto& [sku, won] : prices) {
            sdk::Product product;
            product.id = sku;
            product.metadata.price = eng::Decimal::FromInt64(won);
            product.metadata.isoCurrencyCode = "KRW";
            product.metadata.priceText = "₩" + std::to_string(won);
            product.metadata.title = sku;
            Store().AddProduct(product);
        }
    }

    /// Buys through the store and steps until the purchase is answered and its records are written.
    void Buy(const std::string& sku, Outcome outcome = {}) {
        Store().PurchaseScript().Push(outcome);
        IAP::PurchaseProduct(sku);
        Settle();
    }
    /// Steps until nothing of the store or the grant is pending. Headless frames take no time, so each waits
    /// for the record writes and the background jobs handed over so far.
    void Settle() {
        ASSERT_TRUE(h->StepUntil([] {
            PrefSystem::WaitForWrites();
            if (eng::TaskScheduler* tasks = eng::TaskScheduler::Current()) tasks->Workers().WaitIdle();
            return !Store().PurchaseInFlight() && Store().PendingCallbacks() == 0 &&
                   Main::IAP()->Dispatcher().PendingCount() == 0;
        }));
        h->Step(2);
        PrefSystem::WaitForWrites();
    }

    static sdk::StoreStandIn& Store() { return sdk::Sdk::StandIns().store; }
    static IAPManager& Iap() { return *Main::IAP(); }
    static CurrencyPrefs& Currency() { return *Prefs::Get<CurrencyPrefs>(); }
    static IAPPrefs& Purchases() { return *Prefs::Get<IAPPrefs>(); }
};
