#pragma once
/// The one place that knows every process-wide state the engine, the SDK stand-ins and the game keep. Game
/// fixtures derive from TestWorld: it resets everything before the fixture's own members are made and after
/// they are gone, and EndWorld stops a running game in between (a restart), so no test sees what another one
/// left behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Platform.h"
#include "engine/testing/Harness.h"
#include "frame/managers/FrameRecords.h"
#include "frame/managers/MemoryFrameRecords.h"
#include "sdk/CallRecorder.h"

class TestWorld : public ::testing::Test {
protected:
    TestWorld() { ResetGlobals(); }
    /// With a headless engine that is up before the fixture's own members are made.
    explicit TestWorld(const eng::Harness::Options& engine) : TestWorld() {
        h = std::make_unique<eng::Harness>(engine);
    }
    ~TestWorld() override { EndWorld(); }

    /// The device language "en" and the region: analytics runs only for some regions ("KR" on, "FR" off).
    static void SetDevice(const char* region) {
        eng::Platform::SetLanguageOverride("en");
        eng::Platform::SetRegionOverride(region);
    }

    /// Ends a running game in the order the game's own quit keeps: pending writes finish while Main and
    /// the records still live, then Main, the records and the engine go; then every global is reset.
    void EndWorld();

    /// Frame code reads and writes these instead of the save records from now on.
    static std::shared_ptr<MemoryFrameRecords> UseMemoryRecords() {
        auto records = std::make_shared<MemoryFrameRecords>();
        FrameRecords::Set(records);
        return records;
    }

    /// The analytics events of that name the event-analytics stand-in was given so far.
    static std::vector<sdk::CallRecord> Tracked(const std::string& name);

    std::unique_ptr<eng::Harness> h;

private:
    static void ResetGlobals();
};
