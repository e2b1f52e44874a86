/*
 * Runs the sound manager on short generated WAV files and checks which clips the engine started,
 * at what volume and on which source. The fixture writes the files and a small catalogue and
 * starts the resources. Each test then calls Start itself, after storing any switches the manager
 * should read. Time moves only when a test steps or advances the harness, which makes the repeat
 * interval and the end of a clip predictable. A separate content test needs no manager: it
 * compares the enum names with the shipped recipes and catalogue.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Json.h"
#include "engine/base/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/Haptic.h"
#include "tests/game/frame/assets/FrameAssetsFixture.h"

namespace {

class AudioManagerTest : public FrameAssetsFixture {
protected:
    void SetUp() override {
        FrameAssetsFixture::SetUp();
        Haptic::ResetForTests();
        // Half a second is long enough to keep a source busy over a few frames and short enough to
        // be over after Advance(1). Sounds that are not generated here, such as Unbox and InGame,
        // serve as the missing ones.
        for (const char* key : {"SFX_Spawn", "SFX_Merge_1", "SFX_Merge_8", "SFX_GetCoin"})
            GenerateWav(key, 0.5);
        GenerateWav("BGM_Lobby", 2);
        Ship("catalogue.json", R"({"labels":{"base":[
            {"kind":"audio","file":"audio/SFX_*.wav","root":"generated"},
            {"kind":"audio","file":"audio/BGM_Lobby.wav","root":"generated"}]}})");
        StartResources();
        // Empties the start list, so a test counts only the sounds it causes itself.
        eng::AudioSystem::Mixer().ClearStarts();
    }
    void TearDown() override {
        // The manager was given a raw pointer to the resources, so it has to go before the base
        // class tears down.
        audio.reset();
        Haptic::ResetForTests();
        FrameAssetsFixture::TearDown();
    }

    // Kept out of SetUp so that a test can store its switches before Initialize reads them.
    AudioManager& Start() {
        audio = std::make_unique<AudioManager>(resources.get());
        EXPECT_TRUE(audio->Initialize());
        return *audio;
    }
    /// The clips started so far, in order.
    static std::vector<std::string> Started() {
        std::vector<std::string> keys;
        for (const auto& start : eng::AudioSystem::Starts())
            keys.push_back(start.key);
        return keys;
    }
    static int Saved(const char* key) {
        eng::KeyValueStore::ResetForTests(); // what follows is read back from the file
        // The fallback -1 tells a key missing from the file apart from a stored 0 or 1.
        return eng::KeyValueStore::GetInt(key, -1);
    }

    std::unique_ptr<AudioManager> audio;
};

using Keys = std::vector<std::string>;

TEST_F(AudioManagerTest, AFirstStartTurnsEverySwitchOnAndSavesThem) {
    int selections = 0;
    // Initialize raises the selection event once, with no item. The count is checked after the
    // second Initialize, which must be refused without raising it again.
    GameEvents::OnItemSelect.Add(this, [&](ItemObject* item) {
        EXPECT_EQ(item, nullptr);
        ++selections;
    });
    Start();
    EXPECT_FALSE(audio->Initialize());
    EXPECT_TRUE(audio->OnBGM());
    EXPECT_TRUE(audio->OnSFX());
    EXPECT_TRUE(audio->OnVibe());
    EXPECT_TRUE(audio->OnMergeAlert());
    EXPECT_EQ(selections, 1);
    EXPECT_TRUE(Haptic::Using());

    eng::GameObject* root = audio->Root();
    EXPECT_EQ(root->GetName(), "@AudioPlayer");
    EXPECT_EQ(root->GetScene(), eng::SceneManager::PersistentScene());
    EXPECT_EQ(audio->BgmSource()->GetGameObject()->GetName(), "BGM Player");
    for (const char* key : {"SettingBGM", "SettingsSFX", "SettingsVibe", "SettingsMerge", "UserHaptic"})
        EXPECT_EQ(Saved(key), 1) << key;
}

TEST_F(AudioManagerTest, StoredSwitchesSilenceMusicEffectsAndVibration) {
    // Written before Start, because the switches are read while the manager initializes.
    eng::KeyValueStore::SetInt("SettingBGM", 0);
    eng::KeyValueStore::SetInt("SettingsSFX", 0);
    eng::KeyValueStore::SetInt("SettingsVibe", 0);
    Start();
    audio->PlayBGM(BGMType::Lobby);
    audio->PlaySFX(SFXType::Spawn);
    Haptic::Weak();
    // The two kinds are silenced differently. Music starts at volume 0, so switching it on later
    // only has to unmute it, while an effect is not started at all.
    ASSERT_EQ(Started(), (Keys{"BGM_Lobby"}));
    EXPECT_EQ(eng::AudioSystem::Starts()[0].volume, 0); // muted music still runs
    EXPECT_TRUE(eng::AudioSystem::Starts()[0].loop);
    EXPECT_TRUE(sdk::Sdk::StandIns().vibration.Durations().empty());
    // The haptic switch has its own key and follows the stored vibration setting.
    EXPECT_EQ(Saved("UserHaptic"), 0);

    audio->SetOnBGM(true);
    // Unmuting acts on the source that is already running. The start list further down still shows
    // BGM_Lobby only once.
    EXPECT_FALSE(audio->BgmSource()->Mute());
    EXPECT_EQ(eng::KeyValueStore::GetInt("SettingBGM", -1), 1);
    audio->SetOnVibe(true);
    Haptic::Weak();
    EXPECT_EQ(sdk::Sdk::StandIns().vibration.Durations(), (std::vector<int>{20}));
    audio->SetOnSFX(true);
    audio->PlaySFX(SFXType::Spawn);
    EXPECT_EQ(Started(), (Keys{"BGM_Lobby", "SFX_Spawn"}));
}

TEST_F(AudioManagerTest, OneEffectTypeStartsOncePerIntervalOnTheFirstIdleSource) {
    Start();
    audio->PlaySFX(SFXType::Spawn, 0.5f);
    // Dropped, since it falls in the same frame as the first Spawn. GetCoin is another type with
    // its own interval, so it starts, on a second source because the first is busy.
    audio->PlaySFX(SFXType::Spawn);
    audio->PlaySFX(SFXType::GetCoin);
    EXPECT_EQ(Started(), (Keys{"SFX_Spawn", "SFX_GetCoin"}));
    EXPECT_EQ(eng::AudioSystem::Starts()[0].volume, 0.5f);
    auto sources = audio->Sources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]->GetGameObject()->GetName(), "SFX Player 00");
    EXPECT_EQ(sources[1]->GetGameObject()->GetName(), "SFX Player 01");

    h->Step(); // one frame is within the interval
    audio->PlaySFX(SFXType::Spawn);
    EXPECT_EQ(Started().size(), 2u);
    // Three frames in all since the first Spawn, which is past the interval.
    h->Step(2);
    audio->PlaySFX(SFXType::Spawn);
    EXPECT_EQ(Started().size(), 3u);
    EXPECT_EQ(audio->Sources().size(), 3u); // both sources were busy

    h->Advance(1); // every clip has ended: the first source is reused
    audio->PlaySFX(SFXType::GetCoin);
    EXPECT_EQ(audio->Sources().size(), 3u);
    // This source played SFX_Spawn before, so sources are a shared pool and not tied to one
    // effect.
    EXPECT_EQ(audio->Sources()[0]->Clip()->Key(), "SFX_GetCoin");
}

TEST_F(AudioManagerTest, MergeSoundsRiseWithTheItemLevel) {
    Start();
    struct Case {
        int level;
        const char* clip;
    };
    // Level 1 uses the spawn sound and from level 2 the clip number is the level minus one, so 9
    // gives 8. Above that it is capped: level 12 would give 11 but stays at 8.
    const Case cases[] = {{1, "SFX_Spawn"}, {2, "SFX_Merge_1"}, {9, "SFX_Merge_8"}, {12, "SFX_Merge_8"}};
    for (const auto& c : cases) {
        eng::AudioSystem::Mixer().ClearStarts();
        // Lets the repeat interval pass. Levels 9 and 12 play the same effect, so without the
        // steps the second one would be dropped.
        h->Step(3);
        audio->MergeSFX(c.level);
        EXPECT_EQ(Started(), (Keys{c.clip})) << c.level;
    }
    eng::AudioSystem::Mixer().ClearStarts();
    // Level 0 and negative levels play nothing. They do not fall back to the spawn sound.
    audio->MergeSFX(0);
    audio->MergeSFX(-4);
    EXPECT_TRUE(Started().empty());
}

TEST_F(AudioManagerTest, TheMusicRestartsOnlyWhenAskedAndAMissingTrackKeepsTheCurrentOne) {
    Start();
    audio->PlayBGM(BGMType::Lobby);
    audio->PlayBGM(BGMType::Lobby);
    EXPECT_EQ(Started(), (Keys{"BGM_Lobby"}));
    // The third argument forces a restart. Without it, asking for the track that already plays
    // does nothing, as the second call above shows.
    audio->PlayBGM(BGMType::Lobby, 1, true);
    EXPECT_EQ(Started(), (Keys{"BGM_Lobby", "BGM_Lobby"}));

    // InGame has no clip here and None names no track. Neither call may stop or replace the lobby
    // music.
    audio->PlayBGM(BGMType::InGame);
    audio->PlayBGM(BGMType::None);
    EXPECT_TRUE(h->Logs().Contains("[AudioManager] BGM InGame not found"));
    EXPECT_EQ(Started().size(), 2u);
    EXPECT_EQ(audio->BgmSource()->Clip()->Key(), "BGM_Lobby");
    EXPECT_TRUE(audio->BgmSource()->IsPlaying());
    EXPECT_EQ(audio->BgmSource()->Volume(), 1);
}

TEST_F(AudioManagerTest, TurningEffectsOffMutesTheSourcesThatPlay) {
    Start();
    audio->PlaySFX(SFXType::Spawn);
    eng::AudioSource* source = audio->Sources()[0];
    audio->SetOnSFX(false);
    EXPECT_TRUE(source->Mute());
    // The voice in the mixer is checked as well as the flag, since the change has to reach a sound
    // that is already playing. The effect is muted, not stopped, so switching back on brings it to
    // volume 1 again.
    EXPECT_EQ(eng::AudioSystem::Mixer().GetVolume(source->Voice()), 0);
    EXPECT_EQ(Saved("SettingsSFX"), 0);
    audio->SetOnSFX(true);
    EXPECT_FALSE(source->Mute());
    EXPECT_EQ(eng::AudioSystem::Mixer().GetVolume(source->Voice()), 1);
}

TEST_F(AudioManagerTest, AMissingEffectIsLoggedOncePerInterval) {
    Start();
    audio->PlaySFX(SFXType::Unbox);
    // No frame passes between the two calls, so the interval holds the second back although the
    // first found no clip. This keeps a missing sound from flooding the log.
    audio->PlaySFX(SFXType::Unbox);
    EXPECT_EQ(h->Logs().Count("[AudioManager] SFX Unbox not found"), 1);
    EXPECT_TRUE(Started().empty());
}

// The clip names the code asks for are the ones the sound recipes build and the catalogue lists.
TEST(AudioContentTest, EveryTrackAndEffectHasARecipeInTheBaseLabel) {
    std::ifstream file(std::string(QH_ASSETS_DIR) + "/audio/recipes.json");
    std::stringstream text;
    text << file.rdbuf();
    auto recipes = eng::ParseJson(text.str());
    ASSERT_TRUE(recipes.Ok());
    std::set<std::string> keys;
    for (const char* list : {"sounds", "music"})
        for (const auto& entry : recipes.Value()[list]) {
            std::string key = eng::JsonGet<std::string>(entry, "key", "");
            const eng::Json* variants = eng::JsonFind(entry, "variants");
            // An entry without variants stands for its key alone. Otherwise the key is a pattern:
            // SFX_Merge_{n} with 8 variants would give SFX_Merge_1 to SFX_Merge_8.
            if (!variants) {
                keys.insert(key);
                continue;
            }
            for (size_t n = 1; n <= variants->size(); ++n) {
                std::string named = key;
                // A key with variants must contain "{n}": if find fails, replace throws
                // std::out_of_range.
                named.replace(named.find("{n}"), 3, std::to_string(n));
                keys.insert(named);
            }
        }
    // The enum member names are the link to the content: a new or renamed member needs a recipe
    // whose key is the prefix plus that exact name.
    for (const auto& member : EnumInfo<SFXType>::MEMBERS)
        if (member.value != SFXType::None)
            EXPECT_TRUE(keys.count("SFX_" + std::string(member.name))) << member.name;
    for (const auto& member : EnumInfo<BGMType>::MEMBERS)
        if (member.value != BGMType::None)
            EXPECT_TRUE(keys.count("BGM_" + std::string(member.name))) << member.name;

    std::ifstream catalogueFile(std::string(QH_ASSETS_DIR) + "/catalogue.json");
    std::stringstream catalogueText;
    catalogueText << catalogueFile.rdbuf();
    auto catalogue = eng::ParseJson(catalogueText.str());
    ASSERT_TRUE(catalogue.Ok());
    std::set<std::string> files;
    for (const auto& entry : catalogue.Value()["labels"]["base"])
        if (eng::JsonGet<std::string>(entry, "kind", "") == "audio")
            files.insert(eng::JsonGet<std::string>(entry, "file", ""));
    // Compares the catalogue patterns as plain text, so rewriting a pattern fails here even if it
    // would match the same files.
    EXPECT_TRUE(files.count("audio/SFX_*.wav"));
    EXPECT_TRUE(files.count("audio/BGM_*.wav"));
}

} // namespace
