#pragma once
/// Boots the engine headless for tests of Main and its managers, with in-memory frame records, a fixed device
/// language and region, and fresh service stand-ins; undoes it all afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Platform.h"
#include "engine/testing/Harness.h"
#include "frame/managers/FrameRecords.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/Main.h"
#include "frame/managers/MemoryFrameRecords.h"
#include "sdk/Sdk.h"
#include "tests/game/TestWorld.h"

class MainFixture : public TestWorld {
protected:
    MainFixture() {
        SetDevice("FR");
        records = UseMemoryRecords();
        h = std::make_unique<eng::Harness>();
    }
    ~MainFixture() override { EndWorld(); }

    /// Main and its managers, then enough frames for the localization tables and the analytics start.
    void Boot(int frames = 6) {
        Main::Instance();
        h->Step(frames);
    }

    std::shared_ptr<MemoryFrameRecords> records;
};
