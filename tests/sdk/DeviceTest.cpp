#include "engine/base/Log.h"
#include "engine/render/EdgeFlash.h"
#include "engine/render/Renderer.h"
#include "sdk/AdvertisingIdStandIn.h"
#include "sdk/RemoteConfigStandIn.h"
#include "sdk/SdkSettings.h"
#include "sdk/VibrationStandIn.h"
#include "SdkFixture.h"

#include <thread>

using namespace sdk;

namespace {

class DeviceTest : public test::SdkFixture {
protected:
    /// Steps frames until the lookups have returned and their answers were handed over (or `frames` passed).
    void StepWith(AdvertisingIdStandIn& ids, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Frame() does not wait for a worker by itself; without this the number of frames
            // until an answer would depend on thread timing.
            ids.WaitForWorkers();
            Frame();
        }
    }
};

} // namespace

TEST_F(DeviceTest, VibrationLogsAndKeepsDurations) {
    eng::LogCapture log;
    VibrationStandIn vibration;
    vibration.Vibrate(20);
    vibration.Vibrate(0);
    vibration.Vibrate(150);
    EXPECT_EQ(vibration.Durations(), (std::vector<int>{20, 150}));
    EXPECT_TRUE(log.ContainsExact("[Vibration] 20 ms"));
    EXPECT_EQ(log.Count("[Vibration]"), 2);
}

TEST_F(DeviceTest, VibrationFlashesTheWindowEdgeBrieflyButNeverIntoAFrameOnMemory) {
    eng::EdgeFlash::Reset();
    VibrationStandIn vibration;
    vibration.Vibrate(20);
    EXPECT_TRUE(eng::EdgeFlash::IsShowing());
    Frames(6); // 0.1 s: a short vibration still flashes for the shortest flash
    EXPECT_TRUE(eng::EdgeFlash::IsShowing());
    // Nine frames make 0.15 s, past the shortest flash; the 20 ms asked for would have ended
    // within two frames.
    Frames(3);
    EXPECT_FALSE(eng::EdgeFlash::IsShowing());

    // No frame is stepped from here on, so the clock stands still and the flash cannot run out
    // before the pixels are read.
    vibration.Vibrate(300);
    auto surface = eng::Renderer::CreateHeadless(100, 100);
    ASSERT_NE(surface, nullptr);
    surface->BeginFrame(eng::Color::Black());
    surface->Present();
    EXPECT_EQ(surface->ReadPixels().At(2, 50).r, 0) << "memory surfaces never draw the flash";
    // Drawing by hand shows that the flash was active, so the black edge above comes from the
    // memory surface and not from an expired flash.
    eng::EdgeFlash::Draw(*surface);
    EXPECT_GT(surface->ReadPixels().At(2, 50).r, 100) << "what a window draws before presenting";
    EXPECT_EQ(surface->ReadPixels().At(50, 50).r, 0);
    eng::EdgeFlash::Reset();
}

TEST_F(DeviceTest, AdvertisingIdComesBackOnTheMainThreadAndIsNeverLogged) {
    using Fetch = AdvertisingIdStandIn::FetchOutcome;
    eng::LogCapture log;
    AdvertisingIdStandIn ids;
    std::vector<std::string> answers;
    std::thread::id mainThread = std::this_thread::get_id();
    auto done = [&](const eng::Result<std::string>& r) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        answers.push_back(r ? "id:" + r.Value() : "error:" + r.ErrorText());
    };
    ids.Fetch(done);
    ids.WaitForWorkers();
    EXPECT_TRUE(answers.empty());
    StepWith(ids, 1);
    EXPECT_EQ(answers, (std::vector<std::string>{"id:"}));

    ids.SetFakeId("38400000-8cf0-11bd-b23e-10b96e40000d");
    // Each Fetch takes the next scripted outcome in order. The failure comes back within two
    // frames and overtakes the first request, whose id is held for three; the third request stays
    // silent even after twelve.
    ids.FetchScript().Push({Fetch::Kind::Answer, {}, Delay::Frames(3)});
    ids.FetchScript().Push({Fetch::Kind::Fail, "no service", {}});
    ids.FetchScript().Push({Fetch::Kind::Never, {}, {}});
    ids.Fetch(done);
    ids.Fetch(done);
    ids.Fetch(done);
    StepWith(ids, 2);
    EXPECT_EQ(answers, (std::vector<std::string>{"id:", "error:no service"}));
    StepWith(ids, 10);
    EXPECT_EQ(answers, (std::vector<std::string>{"id:", "error:no service",
                                                 "id:38400000-8cf0-11bd-b23e-10b96e40000d"}));
    EXPECT_FALSE(log.Contains("38400000"));
}

TEST_F(DeviceTest, AdvertisingIdAnswerIsDroppedWithItsStandIn) {
    int answers = 0;
    {
        AdvertisingIdStandIn ids;
        ids.Fetch([&](const eng::Result<std::string>&) { ++answers; });
        ids.WaitForWorkers();
    }
    Frames(3);
    EXPECT_EQ(answers, 0);
}

TEST_F(DeviceTest, RemoteConfigReadsDefaultsThenTheOverrideFileAfterActivation) {
    RemoteConfigStandIn config;
    config.SetDefaults({{"ads_enabled", true}, {"greeting", "hello"}, {"limit", 3}});
    EXPECT_TRUE(config.GetBool("ads_enabled"));
    EXPECT_EQ(config.GetString("limit"), "3");
    EXPECT_EQ(config.GetString("missing"), "");
    EXPECT_EQ(config.LastFetchStatus(), FetchStatus::None);

    // The file leaves out limit, which must keep its default, and gives the flag as upper-case
    // text, which must still parse as false.
    ASSERT_TRUE(eng::Files::WriteAtomic(RemoteConfigStandIn::OVERRIDE_FILE,
                                        R"({"ads_enabled": "FALSE", "greeting": "hi"})"));
    std::vector<FetchStatus> fetched;
    std::vector<bool> activated;
    config.Fetch(3600, [&](FetchStatus s) { fetched.push_back(s); });
    EXPECT_EQ(config.LastFetchStatus(), FetchStatus::Pending);
    Frame();
    EXPECT_EQ(fetched, (std::vector<FetchStatus>{FetchStatus::Success}));
    EXPECT_EQ(config.GetString("greeting"), "hello"); // fetched, not yet active
    config.Activate([&](bool changed) { activated.push_back(changed); });
    Frame();
    EXPECT_EQ(activated, (std::vector<bool>{true}));
    EXPECT_EQ(config.GetString("greeting"), "hi");
    EXPECT_FALSE(config.GetBool("ads_enabled"));
    EXPECT_EQ(config.GetString("limit"), "3");

    // Within the expiry the file is not read again.
    ASSERT_TRUE(eng::Files::WriteAtomic(RemoteConfigStandIn::OVERRIDE_FILE, R"({"greeting": "changed"})"));
    // Only a few frames of 1/60 s have passed, well inside the expiry, so the new greeting stays
    // unread and the activation reports no change.
    config.Fetch(3600, [&](FetchStatus s) { fetched.push_back(s); });
    Frame();
    config.Activate([&](bool changed) { activated.push_back(changed); });
    Frame();
    EXPECT_EQ(activated, (std::vector<bool>{true, false}));
    EXPECT_EQ(config.GetString("greeting"), "hi");
    EXPECT_EQ(config.Recorder().Last("fetch")->properties["cached"], true);
}

TEST_F(DeviceTest, RemoteConfigFetchOutcomes) {
    using Fetch = RemoteConfigStandIn::FetchOutcome;
    struct Case {
        Fetch outcome;
        const char* file; // null: no override file
        FetchStatus expected;
    };
    // Without a file the default outcome succeeds; a file that is valid JSON but not an object
    // fails just like a broken one.
    const Case cases[] = {
        {Fetch{}, nullptr, FetchStatus::Success},
        {Fetch{}, "[1, 2]", FetchStatus::Failure},
        {Fetch{}, "{broken", FetchStatus::Failure},
        {Fetch{Fetch::Kind::Fail, {}, {}}, nullptr, FetchStatus::Failure},
        {Fetch{Fetch::Kind::Cancel, {}, {}}, nullptr, FetchStatus::Cancelled},
        {Fetch{Fetch::Kind::Succeed, {{"greeting", "scripted"}}, Delay::Frames(4)}, nullptr,
         FetchStatus::Success},
        {Fetch{Fetch::Kind::Never, {}, {}}, nullptr, FetchStatus::Pending},
    };
    for (const Case& c : cases) {
        eng::LogCapture log;
        // The rounds share one data folder, so the previous file has to go. In the first round
        // there is none, so Delete must also succeed on a missing file.
        ASSERT_TRUE(eng::Files::Delete(RemoteConfigStandIn::OVERRIDE_FILE));
        if (c.file) {
            ASSERT_TRUE(eng::Files::WriteAtomic(RemoteConfigStandIn::OVERRIDE_FILE, c.file));
        }
        RemoteConfigStandIn config;
        config.FetchScript().Push(c.outcome);
        int answers = 0;
        config.Fetch(0, [&](FetchStatus) { ++answers; });
        Frames(6);
        EXPECT_EQ(config.LastFetchStatus(), c.expected) << (c.file ? c.file : "") << int(c.outcome.kind);
        EXPECT_EQ(answers, c.expected == FetchStatus::Pending ? 0 : 1);
        // An empty callback is accepted. Activating after a failed, cancelled or pending fetch
        // brings in nothing, so only the Succeed row, which carries a greeting, changes what is
        // read.
        config.Activate({});
        Frame();
        EXPECT_EQ(config.GetString("greeting"), c.outcome.kind == Fetch::Kind::Succeed ? "scripted" : "");
    }
}

TEST_F(DeviceTest, SdkSettingsComeFromTheUncommittedFile) {
    SdkSettings empty = SdkSettings::Load();
    EXPECT_EQ(empty.attributionApiKey, "");
    EXPECT_TRUE(empty.mediationTestDeviceIds.empty());
    EXPECT_FALSE(empty.verboseLogging);

    ASSERT_TRUE(eng::Files::WriteAtomic(SdkSettings::FILE_NAME,
                                        R"({"attributionApiKey": "k-1", "attributionApiSecret": "s-2",
        "mediationTestDeviceIds": ["device-a", 7, ""], "verboseLogging": true})"));
    SdkSettings loaded = SdkSettings::Load();
    EXPECT_EQ(loaded.attributionApiKey, "k-1");
    EXPECT_EQ(loaded.attributionApiSecret, "s-2");
    // Entries that are empty or not strings are dropped: of "device-a", 7 and "" one remains.
    EXPECT_EQ(loaded.mediationTestDeviceIds, (std::vector<std::string>{"device-a"}));
    EXPECT_TRUE(loaded.verboseLogging);

    // The text breaks off after a complete key. Nothing read before the break may be kept, and the
    // one log line must not quote the file's content.
    ASSERT_TRUE(eng::Files::WriteAtomic(SdkSettings::FILE_NAME, R"({"attributionApiKey": "k-1", )"));
    eng::LogCapture log;
    SdkSettings broken = SdkSettings::Load();
    EXPECT_EQ(broken.attributionApiKey, "");
    EXPECT_EQ(log.Count("[SdkSettings]"), 1);
    EXPECT_FALSE(log.Contains("k-1"));
}
