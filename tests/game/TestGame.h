#pragma once
/// The whole game headless on a data folder of the test's own, with analytics on (region "KR"), in-memory
/// frame records and a frozen UTC clock; a restart saves on focus loss and starts the next run on the same
/// folder, so it reads the saved records back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "data/Prefs/PrefSystem.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/testing/Harness.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/Main.h"
#include "tests/engine/base/TempFolder.h"
#include "tests/game/TestWorld.h"

class TestGame : public TestWorld {
protected:
    ~TestGame() override { Stop(); }

    void SetUp() override { Start(eng::Harness::Options{}.utcTicks); }
    void TearDown() override { Stop(); }

    /// A run on the test's data folder: Main with every manager, analytics on.
    virtual void Start(int64_t utcTicks) {
        StartEngine(utcTicks);
        Main::Instance();
        h->Step(6);
        ASSERT_TRUE(Main::Event()->IsEnabled());
    }

    void Stop() { EndWorld(); }

    /// The focus loss that saves, then the next run on the same folder, laterTicks of UTC time afterwards.
    void RestartAfter(int64_t laterTicks) {
        const int64_t now = eng::UtcClock::NowTicks();
        h->FocusLost();
        PrefSystem::WaitForWrites();
        eng::MainThreadQueue::Default().Drain();
        Stop();
        Start(now + laterTicks);
    }

    /// A headless engine on the test's folder at that UTC time, after the last run ended: analytics on
    /// (region "KR"), in-memory frame records.
    void StartEngine(int64_t utcTicks) {
        EndWorld();
        SetDevice("KR");
        UseMemoryRecords();
        eng::Harness::Options options;
        options.dataDir = _folder.Path();
        options.utcTicks = utcTicks;
        h = std::make_unique<eng::Harness>(options);
    }

    const std::string& DataDir() const { return _folder.Path(); }

private:
    eng::test::TempFolder _folder{"qh-game"};
};
