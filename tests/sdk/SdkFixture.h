#pragma once
/// A stepped engine that drains the main-thread queue in its queue phase, fake clocks and a fresh data
/// folder.
#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"
#include "engine/base/Files.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sdk::test {

class SdkFixture : public ::testing::Test {
protected:
    SdkFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qh-sdk-XXXXXX").string();
        _folder = mkdtemp(pattern.data());
        eng::Files::SetDataFolder(_folder);
        eng::UtcClock::Freeze(*eng::Calendar::ToTicks(2024, 5, 1, 12, 0, 0));
        eng::MonotonicClock::SetSource([this] { return now; });
        eng::MainThreadQueue::Default().Drain();
        engine.AddPhaseHandler(eng::FramePhase::Queue, [] { eng::MainThreadQueue::Default().Drain(); });
    }
    ~SdkFixture() override {
        eng::MainThreadQueue::Default().Drain();
        eng::MonotonicClock::SetSource(nullptr);
        eng::UtcClock::UseSystem();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    /// One frame of `dt` seconds: real and UTC time move with it.
    void Frame(double dt = 1.0 / 60) {
        now += dt;
        eng::UtcClock::Advance(int64_t(dt * double(eng::UtcClock::TICKS_PER_SECOND)));
        engine.Step(dt);
    }
    void Frames(int count, double dt = 1.0 / 60) {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }
    const std::string& DataFolder() const { return _folder; }

    eng::Engine engine;
    double now = 1000;

private:
    std::string _folder;
};

} // namespace sdk::test
