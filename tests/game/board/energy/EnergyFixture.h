#pragma once
/// Boots Main headless with analytics on, real assets and a frozen UTC clock, in a data folder of the test's
/// own so that a restart reads the saved records back. Nothing of the ledger is replaced: the energy manager
/// is its energy service.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/energy/EnergyManager.h"
#include "board/scene/GameContentsManager.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/base/Clock.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Platform.h"
#include "engine/testing/Harness.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/FrameRecords.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/Main.h"
#include "frame/managers/MemoryFrameRecords.h"
#include "frame/utilities/TimeUtilities.h"
#include "sdk/Sdk.h"

class EnergyFixture : public ::testing::Test {
protected:
    static constexpr int64_t TICKS_PER_MINUTE = 60 * eng::UtcClock::TICKS_PER_SECOND;

    EnergyFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qh-energy-XXXXXX").string();
        if (mkdtemp(pattern.data())) _dataDir = pattern;
    }
    ~EnergyFixture() override {
        Stop();
        std::error_code ec;
        if (!_dataDir.empty()) std::filesystem::remove_all(_dataDir, ec);
    }

    void SetUp() override { Start(eng::Harness::Options{}.utcTicks); }

    void Start(int64_t utcTicks) {
        Prefs::ResetForTests();
        sdk::Sdk::Reset();
        eng::Platform::ResetForTests();
        eng::Platform::SetLanguageOverride("en");
        eng::Platform::SetRegionOverride("KR");
        eng::KeyValueStore::ResetForTests();
        FrameRecords::Set(std::make_shared<MemoryFrameRecords>());
        Haptic::ResetForTests();
        eng::Harness::Options options;
        options.dataDir = _dataDir;
        options.utcTicks = utcTicks;
        h = std::make_unique<eng::Harness>(options);
        Main::Instance();
        h->Step(6);
        ASSERT_TRUE(Main::Event()->IsEnabled());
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
        eng::KeyValueStore::ResetForTests();
        eng::Platform::ResetForTests();
    }

    /// The focus loss that saves, then the next run on the same folder, minutesLater of UTC time afterwards.
    void Restart(double minutesLater) {
        const int64_t now = eng::UtcClock::NowTicks();
        h->FocusLost();
        PrefSystem::WaitForWrites();
        eng::MainThreadQueue::Default().Drain();
        Stop();
        Start(now + int64_t(minutesLater * double(TICKS_PER_MINUTE)));
    }

    EnergyManager& Energy() { return *Main::Energy(); }
    GameContentsManager& Contents() { return *Main::GameContents(); }
    CurrencyPrefs& Currency() { return *Prefs::Get<CurrencyPrefs>(); }
    ActionLogPrefs& ActionLog() { return *Prefs::Get<ActionLogPrefs>(); }

    static int64_t NowValue() { return TimeUtilities::TimeCurrent(); }
    /// The time value that lies this many minutes before now.
    static int64_t MinutesAgo(double minutes) {
        return NowValue() - int64_t(minutes * double(TICKS_PER_MINUTE));
    }
    void AdvanceMinutes(double minutes) { h->AdvanceUtc(minutes * 60.0); }

    /// Energy and clock as a saved state would hold them.
    void SetState(int64_t energy, int64_t clock) {
        Currency().Energy().SetValue(energy);
        Currency().Energy().DisplayValueSync();
        Currency().SetEnergyUseTime(clock);
    }

    std::vector<sdk::CallRecord> Tracked(const std::string& name) const {
        std::vector<sdk::CallRecord> found;
        for (const auto& record : sdk::Sdk::StandIns().eventAnalytics.Recorder().Find("track"))
            if (record.name == name) found.push_back(record);
        return found;
    }

    std::unique_ptr<eng::Harness> h;

private:
    std::string _dataDir;
};
