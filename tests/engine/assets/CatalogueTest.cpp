/*
 * Checks how asset labels are listed, loaded, shared and released, using small files written to
 * temporary folders. The fixture's catalogue and generated atlas index together define the labels;
 * Initialize reads them, LoadLabel returns an operation, and lookups by kind and key read the
 * result. With an engine running, a load advances as frames are stepped, while without one it
 * finishes inside the call. Labels may share an asset, which stays loaded until the last label
 * holding it is released. Tests that change the catalogue rewrite it before the Initialize that
 * should read it.
 */
#include "AssetsFixture.h"

#include "engine/assets/PrefabAsset.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/WorkerPool.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

#include <chrono>
#include <thread>

namespace eng::test {
namespace {

// Smallest settings type for the tests; speed stays 0 when the JSON has no such field, so reading
// 7 shows that the registered reader ran.
struct Tuning : SettingsAsset {
    int speed = 0;
};

// Describes three labels that overlap on the text "Shared": "base" and "InGame" can load, while
// "Broken" names two files that are not written here.
class CatalogueTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        // The "type" field in config/tuning.json selects this reader by name, so it has to be
        // registered before a label with that file is loaded.
        SettingsTypes::Register<Tuning>("Tuning",
                                        [](Tuning& t, const Json& j) { t.speed = JsonGet(j, "speed", 0); });
        GenerateAtlas("base", {"ICON_GOLD", "ui_panel"});
        GenerateAtlas("InGame", {"board_tile"});
        // Atlases are not in the catalogue; this index adds them to the labels of the same name,
        // which is why "base" has four assets though the catalogue lists three.
        Generate("atlases/index.json", R"({"base":["base"],"InGame":["InGame"]})");
        Ship("prefabs/Popup.json", R"({"name":"Popup"})");
        Ship("prefabs/Board.json", R"({"name":"Board"})");
        Ship("config/tuning.json", R"({"type":"Tuning","speed":7})");
        Ship("texts/shared.txt", "shared text");
        Ship("catalogue.json", R"({"labels":{
            "base":[{"kind":"prefab","key":"Popup","file":"prefabs/Popup.json"},
                    {"kind":"settings","key":"Tuning","file":"config/tuning.json"},
                    {"kind":"text","key":"Shared","file":"texts/shared.txt"}],
            "InGame":[{"kind":"prefab","file":"prefabs/Board.json"},
                      {"kind":"text","key":"Shared","file":"texts/shared.txt"}],
            "Broken":[{"kind":"text","key":"Shared","file":"texts/shared.txt"},
                      {"kind":"text","key":"Later","file":"texts/later.txt"},
                      {"kind":"prefab","key":"Gone","file":"prefabs/Gone.json"}]}})");
    }
    void TearDown() override {
        // The registration is held in static state that would outlast this fixture, so it is taken
        // back by hand.
        SettingsTypes::Unregister("Tuning");
        AssetsFixture::TearDown();
    }

    // Steps until the operation is done or the frame limit is reached. At the limit it returns an
    // unfinished operation, so callers check IsDone or Succeeded themselves.
    std::shared_ptr<AssetOperation> LoadAndWait(const std::string& label, int maxFrames = 20) {
        auto op = Assets::LoadLabel(label);
        for (int i = 0; i < maxFrames && !op->IsDone(); ++i)
            Step();
        return op;
    }
};

TEST_F(CatalogueTest, InitializeCompletesAtOnceAndListsLocationsByLabelAndKind) {
    EXPECT_FALSE(Assets::IsReady());
    auto init = Assets::Initialize();
    EXPECT_TRUE(init->IsDone());
    EXPECT_TRUE(init->Succeeded());
    EXPECT_TRUE(Assets::IsReady());
    bool completed = false;
    // A callback added after completion runs at once, inside OnCompleted, so late subscribers
    // still hear of the result.
    init->OnCompleted([&](AssetOperation&) { completed = true; });
    EXPECT_TRUE(completed);

    // The labels keep the order of the catalogue; sorted by name, "Broken" would not come last.
    EXPECT_EQ(Assets::Labels(), (std::vector<std::string>{"base", "InGame", "Broken"}));
    auto prefabs = Assets::Locations("InGame", AssetKind::Prefab);
    ASSERT_EQ(prefabs.size(), 1u);
    EXPECT_EQ(prefabs[0].key, "Board"); // key defaults to the file name
    EXPECT_EQ(prefabs[0].path, AssetRoots::ShippedPath("prefabs/Board.json"));
    auto atlases = Assets::Locations("base", AssetKind::Atlas); // from the generated index
    ASSERT_EQ(atlases.size(), 1u);
    EXPECT_EQ(atlases[0].path, AssetRoots::GeneratedPath("atlases/base.json"));
    // An unknown label gives an empty list here, whereas loading one is a failure.
    EXPECT_TRUE(Assets::Locations("Meta", AssetKind::Prefab).empty());
}

TEST_F(CatalogueTest, WildcardEntriesListEveryMatchingFileByName) {
    // Written in the order 2, 1 so that the sorted result cannot come from creation order; the BGM
    // file must be left out by the pattern.
    Generate("audio/SFX_Merge_2.wav", "x");
    Generate("audio/SFX_Merge_1.wav", "x");
    Generate("audio/BGM_Lobby.wav", "x");
    Ship("catalogue.json",
         R"({"labels":{"base":[{"kind":"audio","file":"audio/SFX_*.wav","root":"generated"}]}})");
    Assets::Initialize();
    auto clips = Assets::Locations("base", AssetKind::AudioClip);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].key, "SFX_Merge_1");
    EXPECT_EQ(clips[1].key, "SFX_Merge_2");
}

TEST_F(CatalogueTest, LabelLoadsOverFramesWithProgressAndOneCompletion) {
    StartEngine();
    Assets::Initialize();
    auto op = Assets::LoadLabel("base"); // 4 assets: the atlas, two files, the settings
    int completions = 0;
    // Subscribed before the first frame, so the count covers the whole load, and the handle passed
    // in must be the one LoadLabel returned.
    op->Completed.Add(this, [&](AssetOperation* done) {
        EXPECT_EQ(done, op.get());
        ++completions;
    });
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(Assets::GetLabelState("base"), LabelState::Loading);
    EXPECT_EQ(Assets::LoadLabel("base"), op); // a second request shares the handle

    std::vector<float> progress;
    // The size of the list doubles as a limit of ten frames, so a load that hangs ends in the
    // assertion below.
    while (!op->IsDone() && progress.size() < 10) {
        Step();
        progress.push_back(op->Progress());
    }
    ASSERT_TRUE(op->Succeeded()) << op->FailureText();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(Assets::GetLabelState("base"), LabelState::Loaded);

    // Lookup by kind and key, sprites across the loaded atlases.
    EXPECT_EQ(Assets::Get<const PrefabAsset>(AssetKind::Prefab, "Popup")->key, "Popup");
    EXPECT_EQ(Assets::Get<TextAsset>(AssetKind::Text, "Shared")->Text(), "shared text");
    EXPECT_EQ(Assets::Get<Tuning>(AssetKind::Settings, "Tuning")->speed, 7);
    EXPECT_EQ(Assets::GetAtlas("base")->Count(), 2);
    // The caller names just the sprite; the search goes through the loaded atlases, whichever
    // label brought them.
    ASSERT_NE(Assets::FindSprite("ui_panel"), nullptr);
    EXPECT_EQ(Assets::FindSprite("ui_panel")->name, "ui_panel");
    EXPECT_EQ(Assets::Get<const Sprite>(AssetKind::Sprite, "ICON_GOLD")->name, "ICON_GOLD");
    EXPECT_TRUE(Assets::IsLoaded(AssetKind::Sprite, "ICON_GOLD"));
    EXPECT_EQ(Assets::FindSprite("board_tile"), nullptr);                   // its atlas's label is not loaded
    EXPECT_EQ(Assets::Get<TextAsset>(AssetKind::Prefab, "Popup"), nullptr); // another type
}

TEST_F(CatalogueTest, LabelLoadsLargerThanOneFrameShareTakeSeveralFrames) {
    StartEngine();
    std::string entries;
    for (int i = 0; i < 10; ++i) {
        Ship("texts/t" + std::to_string(i) + ".txt", "x");
        // The std::string makes the sum a string concatenation, as two plain literals cannot be
        // added. The comma goes before all entries but the first, which keeps the list valid JSON.
        entries += (i ? "," : "") + std::string(R"({"kind":"text","file":"texts/t)") + std::to_string(i) +
                   R"(.txt"})";
    }
    // "Meta" has no entry in the atlas index, so the ten texts are all the label holds and
    // progress counts in tenths.
    Ship("catalogue.json", R"({"labels":{"Meta":[)" + entries + "]}}");
    Assets::Initialize();
    auto op = Assets::LoadLabel("Meta");
    int frames = 0;
    while (!op->IsDone() && frames < 20) {
        Step();
        ++frames;
        if (!op->IsDone()) {
            // Checked only before the end, because the last frame loads fewer than a full share
            // and the product would pass 1.
            EXPECT_FLOAT_EQ(op->Progress(), float(frames * Assets::ASSETS_PER_FRAME) / 10);
        }
    }
    EXPECT_TRUE(op->Succeeded());
    // Three frames for ten assets fit a share of four: 4, 8, then the last 2, with progress 0.4
    // and 0.8 on the way. This number is fixed, so a change of ASSETS_PER_FRAME can require a new
    // one.
    EXPECT_EQ(frames, 3);
}

TEST_F(CatalogueTest, ALabelLoadsWhatAScreenIsBuiltFromFirstAndWhatIsOnlyPlayedLast) {
    StartEngine();
    std::string entries;
    for (int i = 0; i < 5; ++i) {
        Generate("audio/SFX_" + std::to_string(i) + ".wav", "x");
        // Each clip entry ends in a comma because the prefab entry always follows.
        entries +=
            R"({"kind":"audio","file":"audio/SFX_)" + std::to_string(i) + R"(.wav","root":"generated"},)";
    }
    Ship("catalogue.json", R"({"labels":{"base":[)" + entries +
                               R"({"kind":"prefab","key":"Popup","file":"prefabs/Popup.json"}]}})");
    Assets::Initialize();
    EXPECT_FALSE(Assets::ScreenAssetsLoaded("base")) << "not asked for yet";
    auto op = Assets::LoadLabel("base"); // the atlas, five clips listed first, the prefab listed last
    EXPECT_FALSE(Assets::ScreenAssetsLoaded("base"));
    // One frame is too short for all seven assets. In listed order the five clips would use up the
    // frame's share before the prefab; its presence now shows that the kind decides the order, not
    // the position in the catalogue.
    Step();
    ASSERT_FALSE(op->IsDone());
    EXPECT_TRUE(Assets::ScreenAssetsLoaded("base"));
    // Assets can be looked up as soon as they are in, while the label as a whole is still loading.
    EXPECT_NE(Assets::FindSprite("ui_panel"), nullptr);
    EXPECT_NE(Assets::Get<const PrefabAsset>(AssetKind::Prefab, "Popup"), nullptr);
    EXPECT_FALSE(Assets::IsLoaded(AssetKind::AudioClip, "SFX_3"));
    while (!op->IsDone())
        Step();
    EXPECT_TRUE(op->Succeeded()) << op->FailureText();
    EXPECT_TRUE(Assets::IsLoaded(AssetKind::AudioClip, "SFX_3"));
    EXPECT_TRUE(Assets::ScreenAssetsLoaded("base"));
}

TEST_F(CatalogueTest, AnAssetInTwoLabelsSurvivesTheReleaseOfOne) {
    StartEngine();
    Assets::Initialize();
    // Both labels now hold the text "Shared". The two lists and the index name seven assets in
    // all, but the text is one object with two holders, hence a count of 6.
    ASSERT_TRUE(LoadAndWait("base")->Succeeded());
    ASSERT_TRUE(LoadAndWait("InGame")->Succeeded());
    EXPECT_EQ(Assets::LoadedCount(), 6); // 2 atlases, 2 prefabs, settings, one shared text counted once

    // Taken before the release: this shared handle, not the label, is what keeps the sprite valid
    // afterwards, although FindSprite no longer finds it.
    auto sprite = Assets::FindSpriteShared("ICON_GOLD");
    Assets::ReleaseLabel("base");
    EXPECT_EQ(Assets::GetLabelState("base"), LabelState::Unloaded);
    EXPECT_TRUE(Assets::IsLoaded(AssetKind::Text, "Shared"));
    EXPECT_TRUE(Assets::IsLoaded(AssetKind::Prefab, "Board"));
    EXPECT_FALSE(Assets::IsLoaded(AssetKind::Prefab, "Popup"));
    EXPECT_FALSE(Assets::IsLoaded(AssetKind::Settings, "Tuning"));
    EXPECT_EQ(Assets::FindSprite("ICON_GOLD"), nullptr);
    EXPECT_EQ(sprite->name, "ICON_GOLD"); // a held sprite keeps its atlas alive

    Assets::ReleaseLabel("InGame");
    // The sprite is still held at this point, so the count covers what labels hold, not what is
    // alive in memory.
    EXPECT_EQ(Assets::LoadedCount(), 0);

    LogCapture log;
    // Releasing a label that is not loaded logs a message and leaves the counts as they are.
    Assets::ReleaseLabel("InGame");
    EXPECT_TRUE(log.Contains("release of label 'InGame', which is not loaded"));
}

TEST_F(CatalogueTest, AFailedLabelNamesEveryMissingAssetStaysUnloadedAndCanLoadAgain) {
    StartEngine();
    Assets::Initialize();
    // Loads "Shared" first, so the failing label takes a second hold on an asset already in
    // memory.
    ASSERT_TRUE(LoadAndWait("InGame")->Succeeded());
    LogCapture log;
    auto failed = LoadAndWait("Broken");
    ASSERT_TRUE(failed->IsDone());
    EXPECT_FALSE(failed->Succeeded());
    // Loading goes on after the first missing file, so both are reported in one pass, in the order
    // of the catalogue.
    ASSERT_EQ(failed->Failures().size(), 2u);
    EXPECT_EQ(failed->Failures()[0].key, "Later");
    EXPECT_EQ(failed->Failures()[0].kind, AssetKind::Text);
    EXPECT_NE(failed->Failures()[0].message.find("texts/later.txt"), std::string::npos);
    EXPECT_EQ(failed->Failures()[1].key, "Gone");
    EXPECT_TRUE(log.Contains("label 'Broken' failed to load"));
    EXPECT_TRUE(log.Contains("prefab 'Gone'"));
    EXPECT_EQ(Assets::GetLabelState("Broken"), LabelState::Failed);
    // Its shared text goes back to the count the other label holds.
    Assets::ReleaseLabel("InGame");
    // Had the failed label kept its hold on the text, the text would still be loaded after
    // "InGame" let go.
    EXPECT_FALSE(Assets::IsLoaded(AssetKind::Text, "Shared"));

    Ship("texts/later.txt", "later");
    Ship("prefabs/Gone.json", R"({"name":"Gone"})");
    auto again = LoadAndWait("Broken");
    // A failed label starts a new operation, unlike one still loading, which hands out the same
    // handle. The old one is still held here, so the two cannot share an address by chance.
    EXPECT_NE(again, failed);
    ASSERT_TRUE(again->Succeeded()) << again->FailureText();
    EXPECT_EQ(Assets::Get<TextAsset>(AssetKind::Text, "Later")->Text(), "later");
}

TEST_F(CatalogueTest, AnUnknownLabelFailsAtOnce) {
    Assets::Initialize();
    LogCapture log;
    auto op = Assets::LoadLabel("Nope");
    ASSERT_TRUE(op->IsDone());
    ASSERT_EQ(op->Failures().size(), 1u);
    // The label itself is at fault, so there is no asset kind to report, and the failure text
    // starts with the name alone.
    EXPECT_FALSE(op->Failures()[0].kind.has_value());
    EXPECT_EQ(op->FailureText(), "'Nope': no such label in the catalogue");
}

TEST_F(CatalogueTest, WithoutARunningEngineALabelLoadsAtOnce) {
    // Neither Initialize nor StartEngine has run. The call prepares the catalogue and, with no
    // frames to spread the work over, returns a finished operation.
    auto op = Assets::LoadLabel("base"); // initialises the catalogue first
    EXPECT_TRUE(Assets::IsReady());
    EXPECT_TRUE(op->Succeeded()) << op->FailureText();
}

TEST_F(CatalogueTest, AReleaseWhileLoadingTakesEffectWhenTheLoadFinishes) {
    StartEngine();
    Assets::Initialize();
    auto op = Assets::LoadLabel("base");
    // Released before a single frame has run. The operation still completes, so whoever waits on
    // it is not left hanging, but the label ends up unloaded and nothing stays counted.
    Assets::ReleaseLabel("base");
    for (int i = 0; i < 10 && !op->IsDone(); ++i)
        Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(Assets::GetLabelState("base"), LabelState::Unloaded);
    EXPECT_EQ(Assets::LoadedCount(), 0);
}

TEST_F(CatalogueTest, AtlasesNeedARendererAndOtherKindsCanBePluggedIn) {
    Assets::SetRenderer(nullptr);
    // Replaces the reader for one kind. The result travels in a std::any holding a shared_ptr to
    // TextAsset, the type the lookup at the end asks for; the error text is unnamed because this
    // loader cannot fail.
    Assets::SetLoader(AssetKind::Text, [](const AssetLocation& loc, std::string&) -> std::any {
        return std::make_shared<TextAsset>("plugged " + loc.key);
    });
    auto op = Assets::LoadLabel("base");
    // No engine is running, so the operation is already done. The single failure shows that the
    // prefab, settings and text loaded without a renderer.
    ASSERT_EQ(op->Failures().size(), 1u);
    EXPECT_EQ(op->Failures()[0].kind, AssetKind::Atlas);
    EXPECT_EQ(op->Failures()[0].message, "no renderer to make the atlas texture on");

    Assets::SetRenderer(renderer.get());
    // The first attempt left the label failed, so this call tries again, now with a renderer.
    ASSERT_TRUE(Assets::LoadLabel("base")->Succeeded());
    EXPECT_EQ(Assets::Get<TextAsset>(AssetKind::Text, "Shared")->Text(), "plugged Shared");
}

TEST_F(CatalogueTest, AKindWithoutALoaderChecksItsFileAndHoldsThePath) {
    // Four letters are no playable clip, yet the load succeeds: without a loader the file only has
    // to exist, and the asset is its path as a string.
    Generate("audio/SFX_Spawn.wav", "RIFF");
    Ship("catalogue.json",
         R"({"labels":{"base":[{"kind":"audio","file":"audio/SFX_Spawn.wav","root":"generated"},
        {"kind":"audio","file":"audio/SFX_Missing.wav","root":"generated"}]}})");
    auto op = Assets::LoadLabel("base");
    ASSERT_EQ(op->Failures().size(), 1u);
    EXPECT_EQ(op->Failures()[0].key, "SFX_Missing");

    Ship("catalogue.json",
         R"({"labels":{"base":[{"kind":"audio","file":"audio/SFX_Spawn.wav","root":"generated"}]}})");
    // The load above already prepared the catalogue from the earlier text, so it is initialised
    // again to take in the list without the missing clip.
    Assets::Initialize();
    ASSERT_TRUE(Assets::LoadLabel("base")->Succeeded());
    EXPECT_EQ(*Assets::Get<std::string>(AssetKind::AudioClip, "SFX_Spawn"),
              AssetRoots::GeneratedPath("audio/SFX_Spawn.wav"));
}

TEST_F(CatalogueTest, AtlasesDecodedOnAWorkerLoadWhileFramesGoOn) {
    StartEngine();
    WorkerPool pool(1);
    TaskScheduler scheduler(&pool);
    // Remembers the scheduler that was current and puts it back on leaving the test. Declared
    // after the pool and the scheduler, it is destroyed before them, so the current pointer does
    // not outlive what it points to.
    struct Current {
        TaskScheduler* before = TaskScheduler::Current();
        ~Current() { TaskScheduler::SetCurrent(before); }
    } restore;
    TaskScheduler::SetCurrent(&scheduler);
    Assets::SetReadsOverlapFrames(true);
    Assets::Initialize();
    auto loadAndWait = [&](const std::string& label) {
        auto op = Assets::LoadLabel(label);
        // The worker runs in real time while Step only simulates it, so each round sleeps 1 ms.
        // Without the pause the 2000 frames could pass before the image is decoded.
        for (int i = 0; i < 2000 && !op->IsDone(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return op;
    };
    auto op = loadAndWait("base");
    ASSERT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Succeeded());
    ASSERT_NE(Assets::FindSprite("ICON_GOLD"), nullptr);
    EXPECT_NE(Assets::FindSprite("ICON_GOLD")->texture, nullptr) << "the texture is made on the main thread";

    // A damaged image fails the label as it does when read in the frame.
    std::ofstream(AssetRoots::GeneratedPath("atlases/InGame.png"), std::ios::trunc) << "not an image";
    // The table written in SetUp is intact and just the image is damaged, so the one failure is
    // the atlas; the label's prefab and text load as before.
    auto broken = loadAndWait("InGame");
    ASSERT_TRUE(broken->IsDone());
    ASSERT_EQ(broken->Failures().size(), 1u);
    EXPECT_EQ(broken->Failures()[0].kind, AssetKind::Atlas);
    EXPECT_EQ(Assets::GetLabelState("InGame"), LabelState::Failed);
}

} // namespace
} // namespace eng::test
