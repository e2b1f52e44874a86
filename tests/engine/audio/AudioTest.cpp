/*
 * Tests clips, sources and the mixer on small WAV files written for each test. Most tests use the
 * silent backend, so no sound device is needed and playback advances only with engine steps of a
 * fixed length, which makes the end of a clip exact. Sources ask AudioSystem for clips by key and
 * start voices on its mixer, and AudioSystem::Starts lists what was started. AudioSystem is static
 * and outlives a test, so TearDown puts its resolver and folder back. The last two tests try the
 * device backend by switching the SDL driver variable for a moment.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

constexpr double STEP = 0.125; // exact in binary, so clip ends land on frame boundaries

// A PCM WAV of silence: 16-bit samples at the rate and channel count given, lasting seconds.
void WriteWav(const std::string& path, double seconds, int rate = 8000, int channels = 1) {
    // For 0.5 s at 8000 Hz mono this gives 4000 frames and 8000 bytes; for 1 s at 22050 Hz stereo,
    // 22050 frames and 88200 bytes.
    uint32_t frames = uint32_t(seconds * rate);
    uint32_t dataBytes = frames * uint32_t(channels) * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the value in the byte order of the host. WAV fields are little-endian, so this needs
    // a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The fmt chunk is 16 bytes long, and the 1 after it marks plain PCM.
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    // Bytes per second, then bytes per frame: the stereo file gives 22050 x 2 x 2 = 88200 and 4.
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    std::vector<char> silence(dataBytes, 0);
    out.write(silence.data(), std::streamsize(silence.size()));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and dir can
        // be set only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "qh-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        WriteWav(dir + "/SFX_Spawn.wav", 0.5);
        WriteWav(dir + "/BGM_Lobby.wav", 1.0, 22050, 2);
        std::ofstream(dir + "/Broken.wav") << "not a wav";
        AudioSystem::SetClipFolder(dir);
        AudioSystem::Initialize(AudioBackend::Silent);

        SceneManager::Register("Empty", [](Scene&) {});
        auto op = SceneManager::LoadSceneAsync("Empty");
        while (!op->IsDone())
            engine.Step(STEP);
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        // The engine goes first, so that sources are torn down while the audio system they use
        // still exists.
        engine.Shutdown();
        AudioSystem::Shutdown();
        AudioSystem::SetClipResolver(nullptr);
        AudioSystem::SetClipFolder(std::string(QH_GENERATED_DIR) + "/audio");
        // With an error code, remove_all reports a failed cleanup there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Step(STEP);
    }

    std::string dir;
    Engine engine;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipsKnowTheirLengthAndKey) {
    auto spawn = AudioClip::Load(dir + "/SFX_Spawn.wav");
    ASSERT_NE(spawn, nullptr);
    // Without a second argument the key is the file name stripped of folder and extension; the
    // next load shows that an explicit key replaces it.
    EXPECT_EQ(spawn->Key(), "SFX_Spawn");
    EXPECT_DOUBLE_EQ(spawn->Length(), 0.5);
    EXPECT_EQ(spawn->Channels(), 1);
    auto bgm = AudioClip::Load(dir + "/BGM_Lobby.wav", "Music");
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(bgm->Key(), "Music");
    EXPECT_DOUBLE_EQ(bgm->Length(), 1.0);
    EXPECT_EQ(bgm->Frequency(), 22050);

    LogCapture log;
    EXPECT_EQ(AudioClip::Load(dir + "/Broken.wav"), nullptr);
    EXPECT_TRUE(log.Contains("cannot read the clip"));
}

TEST_F(AudioTest, PlayIsPlayingUntilTheClipEndsAndStopEndsItAtOnce) {
    source->SetClip("SFX_Spawn");
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    // Checks before each step, at 0, 0.125 and 0.25 s; the check after the loop is at 0.375 s, the
    // last frame before the end.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(source->IsPlaying()) << "frame " << i;
        Step();
    }
    EXPECT_TRUE(source->IsPlaying());
    Step(); // 4 x 0.125 s = the clip's 0.5 s
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    Step();
    source->Play(); // restarts from the beginning
    // Three steps after the restart are 0.375 s of the 0.5 s clip. Had Play continued the old run,
    // four steps would have passed and the clip would be over.
    Step(3);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // One entry for each Play, the restart included; Stop adds none.
    EXPECT_EQ(AudioSystem::Starts().size(), 3u);
}

TEST_F(AudioTest, ALoopingClipPlaysUntilStopped) {
    source->SetClip("SFX_Spawn");
    source->SetLoop(true);
    source->Play();
    // 20 steps are 2.5 s, five times the clip's length.
    Step(20);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, AMutedSourceKeepsItsTimingAtVolumeZero) {
    source->SetClip("SFX_Spawn");
    source->SetVolume(0.8f);
    source->SetMute(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The start is recorded with the volume actually used, so muting shows as 0 while the source
    // keeps its own 0.8 for later.
    EXPECT_EQ(AudioSystem::Starts().back().volume, 0.0f);
    EXPECT_EQ(AudioSystem::Mixer().GetVolume(source->Voice()), 0.0f);
    Step(2);
    source->SetMute(false);
    EXPECT_FLOAT_EQ(AudioSystem::Mixer().GetVolume(source->Voice()), 0.8f);
    Step(2);
    EXPECT_FALSE(source->IsPlaying()); // muting did not change when it ends
}

TEST_F(AudioTest, EveryStartIsRecordedWithKeyTimeVolumeAndLoop) {
    source->SetClip("BGM_Lobby");
    source->SetVolume(0.5f);
    source->SetLoop(true);
    Step(2);
    double t0 = Time::UnscaledTime();
    source->Play();
    Step();
    // The one-shot volume is multiplied by the source's: 0.5 x 0.5 = 0.25. The entry has loop
    // false although the source itself is set to loop.
    source->PlayOneShot("SFX_Spawn", 0.5f);
    AudioSource* other = GameObject::Create("Other")->AddComponent<AudioSource>();
    other->SetClip("SFX_Spawn");
    other->Play();

    const auto& starts = AudioSystem::Starts();
    ASSERT_EQ(starts.size(), 3u);
    struct Expected {
        const char* key;
        double time;
        float volume;
        bool loop;
    };
    const Expected expected[] = {{"BGM_Lobby", t0, 0.5f, true},
                                 {"SFX_Spawn", t0 + STEP, 0.25f, false},
                                 {"SFX_Spawn", t0 + STEP, 1.0f, false}};
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i].key, expected[i].key) << i;
        EXPECT_DOUBLE_EQ(starts[i].time, expected[i].time) << i;
        EXPECT_FLOAT_EQ(starts[i].volume, expected[i].volume) << i;
        EXPECT_EQ(starts[i].loop, expected[i].loop) << i;
    }
    AudioSystem::Mixer().ClearStarts();
    EXPECT_TRUE(AudioSystem::Starts().empty());
}

TEST_F(AudioTest, OneShotsOverlapCountAsPlayingAndStopWithTheSource) {
    auto spawn = AudioSystem::GetClip("SFX_Spawn");
    // Compares pointers, so a second load of the same file would fail here.
    EXPECT_EQ(AudioSystem::GetClip("SFX_Spawn"), spawn); // loaded once
    source->PlayOneShot(spawn);
    Step(2);
    source->PlayOneShot(spawn);
    // Five steps are 0.625 s. The first one-shot ended at 0.5 s; the second began at 0.25 s and
    // runs until 0.75 s.
    Step(3); // the first has ended, the second still plays
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, MissingClipsAndUnplayableSourcesAreLogged) {
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* warning;
    };
    // The cases share one source, so their order matters: the unknown key leaves it without a clip
    // for the second case, and the last case disables it for good.
    const std::vector<Case> cases = {
        {"unknown key", [&] { source->SetClip("SFX_Nope"); }, "no audio clip 'SFX_Nope'"},
        {"no clip", [&] { source->Play(); }, "Play on 'Speaker': the audio source has no clip"},
        {"disabled",
         [&] {
             source->SetClip("SFX_Spawn");
             source->SetEnabled(false);
             source->Play();
         },
         "Play on 'Speaker': the audio source is inactive or disabled"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps a warning from an earlier one from satisfying this
        // check.
        LogCapture log;
        c.act();
        EXPECT_TRUE(log.Contains(c.warning)) << c.name;
        EXPECT_FALSE(source->IsPlaying()) << c.name;
    }
    // Refused plays must not appear in the list of starts.
    EXPECT_TRUE(AudioSystem::Starts().empty());
}

TEST_F(AudioTest, DisablingOrDestroyingTheSourceStopsIt) {
    source->SetClip("BGM_Lobby");
    source->Play();
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->GetGameObject()->SetActive(true);
    source->Play();
    // Saved now because the source must not be used after the step that destroys it. The clip
    // lasts 1 s and one step is 0.125 s, so the voice cannot have ended by itself.
    int voice = source->Voice();
    GameObject::Destroy(source->GetGameObject());
    Step();
    EXPECT_FALSE(AudioSystem::Mixer().IsPlaying(voice));
}

TEST_F(AudioTest, TheResolverCanBeReplaced) {
    auto bgm = AudioClip::Load(dir + "/BGM_Lobby.wav");
    std::vector<std::string> asked;
    // The resolver refers to locals of this test, so it must not be used after the body ends;
    // TearDown drops it before the next test.
    AudioSystem::SetClipResolver([&](std::string_view key) {
        asked.emplace_back(key);
        return bgm;
    });
    source->SetClip("anything");
    EXPECT_EQ(source->Clip(), bgm);
    EXPECT_EQ(asked, std::vector<std::string>{"anything"});
}

TEST_F(AudioTest, WithoutASoundDeviceTheMixerFallsBackToSilentWithOneWarning) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because a later setenv may invalidate the pointer that getenv returned. The pointer
    // itself is then tested only for null, to tell an unset variable from an empty one.
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "qh_no_such_driver", 1);
    LogCapture log;
    AudioSystem::Initialize(AudioBackend::Sdl);
    // The device opens on a thread of its own: the first use waits for it, before the driver is restored.
    EXPECT_TRUE(AudioSystem::IsSilent());
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    // Counts all captured lines, so a repeated warning or any other message would fail the test.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("no sound device"));
}

TEST_F(AudioTest, TheDeviceMixerPlaysAndStops) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = AudioMixer::CreateSdl(error);
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    // Skips instead of failing, since an SDL build may lack the dummy driver.
    if (!mixer) GTEST_SKIP() << "no dummy audio driver: " << error;
    EXPECT_FALSE(mixer->IsSilent());
    auto bgm = AudioClip::Load(dir + "/BGM_Lobby.wav");
    std::vector<int> voices;
    // The voices loop so that none can end by itself while the checks run. With 40 at once, the
    // mixer must make room beyond its first channels and not refuse or replace a voice.
    for (int i = 0; i < 40; ++i)
        voices.push_back(mixer->Play(bgm, 0.5f, true)); // more than the first channels
    for (int v : voices)
        EXPECT_TRUE(mixer->IsPlaying(v));
    // The tolerance allows for a device mixer that stores volume in coarser steps than a float.
    EXPECT_NEAR(mixer->GetVolume(voices[0]), 0.5f, 0.01f);
    mixer->Stop(voices[0]);
    EXPECT_FALSE(mixer->IsPlaying(voices[0]));
    // Stopping one voice must leave its neighbour playing, even though both play the same clip.
    EXPECT_TRUE(mixer->IsPlaying(voices[1]));
    mixer->StopAll();
    EXPECT_FALSE(mixer->IsPlaying(voices[1]));
    EXPECT_TRUE(mixer->Starts().empty());
}

} // namespace
} // namespace eng
