#pragma once
/// Boots Main headless with analytics on and the ledger's outside calls replaced by recording fakes, in a
/// data folder of the test's own so that a restart can read the saved records back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Platform.h"
#include "engine/testing/Harness.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/FrameRecords.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/Main.h"
#include "frame/managers/MemoryFrameRecords.h"
#include "sdk/Sdk.h"

/// What the ledger asked of the energy manager, the store, the shop screens and the tutorials.
struct LedgerCalls {
    std::vector<std::pair<std::string, int64_t>> energyUses;
    bool energyResult = true;
    std::vector<std::pair<std::string, bool>> productChecks;
    bool offerAvailable = false;
    int lowGoldOpened = 0;
    int onlyOneChanceOpened = 0;
    int shopOpened = 0;
};

class LedgerFixture : public ::testing::Test {
protected:
    LedgerFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qh-ledger-XXXXXX").string();
        if (mkdtemp(pattern.data())) _dataDir = pattern;
    }
    ~LedgerFixture() override {
        Stop();
        std::error_code ec;
        if (!_dataDir.empty()) std::filesystem::remove_all(_dataDir, ec);
    }

    void SetUp() override { Start(eng::Harness::Options{}.utcTicks); }

    /// A run of the game on the test's data folder: Main with every manager, analytics on (region "KR").
    void Start(int64_t utcTicks) {
        // Records another suite left loaded would come from its data folder, not ours.
        Prefs::ResetForTests();
        sdk::Sdk::Reset();
        eng::Platform::ResetForTests();
        eng::Platform::SetLanguageOverride("en");
        eng::Platform::SetRegionOverride("KR");
        FrameRecords::Set(std::make_shared<MemoryFrameRecords>());
        Haptic::ResetForTests();
        eng::Harness::Options options;
        options.dataDir = _dataDir;
        options.utcTicks = utcTicks;
        h = std::make_unique<eng::Harness>(options);
        Main::Instance();
        h->Step(6);
        ASSERT_TRUE(Main::Event()->IsEnabled());
        calls = LedgerCalls{};
        Ledger().SetServices(Fakes());
    }

    void Stop() {
        if (!h) return;
        PrefSystem::WaitForWrites();
        Main::ResetForTests();
        Prefs::ResetForTests();
        h.reset();
        sdk::Sdk::Reset();
        FrameRecords::Set(nullptr);
        Haptic::ResetForTests();
        eng::Platform::ResetForTests();
    }

    /// The focus loss that saves, then the next run on the same folder, secondsLater of UTC time afterwards.
    void Restart(double secondsLater) {
        const int64_t now = eng::UtcClock::NowTicks();
        h->FocusLost();
        PrefSystem::WaitForWrites();
        eng::MainThreadQueue::Default().Drain();
        Stop();
        Start(now + int64_t(secondsLater * double(eng::UtcClock::TICKS_PER_SECOND)));
    }

    DataManager::Services Fakes() {
        DataManager::Services services;
        services.useEnergy = [this](std::string_view reason, int64_t amount) {
            calls.energyUses.emplace_back(std::string(reason), amount);
            return calls.energyResult;
        };
        services.isProductAvailable = [this](std::string_view sku, bool skipCondition) {
            calls.productChecks.emplace_back(std::string(sku), skipCondition);
            return calls.offerAvailable;
        };
        services.openLowGold = [this] { ++calls.lowGoldOpened; };
        services.openOnlyOneChance = [this] { ++calls.onlyOneChanceOpened; };
        services.openShop = [this] { ++calls.shopOpened; };
        services.boardTutorialKeys = [](uint32_t level) {
            return level == 1 ? std::vector<std::string>{"first_order"} : std::vector<std::string>{};
        };
        services.metaTutorialKeys = [](uint32_t level) {
            return level == 1 ? std::vector<std::string>{"level_reward", "collection_book"}
                              : std::vector<std::string>{};
        };
        return services;
    }

    DataManager& Ledger() { return *Main::Data(); }
    CurrencyPrefs& Currency() { return *Prefs::Get<CurrencyPrefs>(); }
    PlayPrefs& Play() { return *Prefs::Get<PlayPrefs>(); }
    ActionLogPrefs& ActionLog() { return *Prefs::Get<ActionLogPrefs>(); }

    /// The events of that name sent so far.
    std::vector<sdk::CallRecord> Tracked(const std::string& name) const {
        std::vector<sdk::CallRecord> found;
        for (const auto& record : sdk::Sdk::StandIns().eventAnalytics.Recorder().Find("track"))
            if (record.name == name) found.push_back(record);
        return found;
    }
    /// The first n keys of an event: its own keys come before the common ones.
    static std::vector<std::string> OwnKeys(const sdk::CallRecord& record, size_t n) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : record.properties.items())
            if (keys.size() < n) keys.push_back(key);
        return keys;
    }

    std::unique_ptr<eng::Harness> h;
    LedgerCalls calls;

private:
    std::string _dataDir;
};
