/*
 * Runs ResourceManager against real files in temporary folders: start-up, label loads and
 * releases, and lookups by kind and key. Initialize() loads the label "base", and lookups answer
 * only after that. Loads take frames to answer and releases wait a frame, so tests step the
 * harness between a request and its check. Results are compared with what eng::Assets holds and
 * with the log, which shows the order of the steps.
 */
#include <gtest/gtest.h>

#include "engine/assets/PrefabAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/game/frame/assets/FrameAssetsFixture.h"

namespace {

class ResourceManagerTest : public FrameAssetsFixture {
protected:
    void SetUp() override {
        FrameAssetsFixture::SetUp();
        // Shared is listed under both base and InGame, so it has to survive the release of one of
        // them. Board belongs to InGame alone and has to go with it.
        Ship("prefabs/Shared.json", R"({"name":"Shared"})");
        Ship("prefabs/Board.json", R"({"name":"Board"})");
        Ship("texts/notes.txt", "notes");
        // The file behind Broken is deliberately not written, so that label fails until a test
        // ships it. Loose also claims the key ICON_GOLD, which the base atlas has too, to show
        // which source wins.
        Ship("catalogue.json", R"({"labels":{
            "base":[{"kind":"prefab","key":"Shared","file":"prefabs/Shared.json"},
                    {"kind":"text","key":"Notes","file":"texts/notes.txt"}],
            "InGame":[{"kind":"prefab","key":"Shared","file":"prefabs/Shared.json"},
                      {"kind":"prefab","key":"Board","file":"prefabs/Board.json"}],
            "Broken":[{"kind":"text","key":"Later","file":"texts/later.txt"}],
            "Loose":[{"kind":"sprite","file":"images/CH01_BG.png"},
                     {"kind":"sprite","key":"ICON_GOLD","file":"images/CH01_BG.png"}]}})");
        std::filesystem::create_directories(eng::AssetRoots::ShippedPath("images"));
        // The 12x20 size differs from the 8x8 atlas sprites, so a size check tells the loose image
        // apart.
        ASSERT_TRUE(eng::PixelBuffer(12, 20).SavePng(eng::AssetRoots::ShippedPath("images/CH01_BG.png")));
        // icon_shared is in both atlases as two distinct sprites, so a pointer comparison shows
        // which label served it.
        GenerateAtlas("base", {"ICON_GOLD", "icon_shared", "ICON_CLONE(Clone)"});
        GenerateAtlas("InGame", {"board_tile", "icon_shared"});
        // The index ties each label to its atlas pages; the catalogue above does not mention the
        // atlases.
        Generate("atlases/index.json", R"({"base":["base"],"InGame":["InGame"]})");
    }

    /// The sprite of that name in the atlas page the catalogue loaded.
    static const eng::Sprite* AtlasSprite(const char* atlas, const char* sprite) {
        // The raw pointer serves to compare identity only. It is null when the page is not loaded.
        auto page = eng::Assets::GetAtlas(atlas);
        return page ? page->GetSprite(sprite) : nullptr;
    }
};

TEST_F(ResourceManagerTest, LookupsWaitForTheCoreLabelAndThenAnswerByKindAndKey) {
    resources = std::make_unique<ResourceManager>();
    // A scene label loaded before start-up does not make lookups answer.
    EXPECT_EQ(LoadAndWait("InGame"), true);
    // Board is already in memory here; the lookup is refused only because the core label has not
    // loaded.
    EXPECT_EQ(resources->Get<const eng::PrefabAsset>("Board"), nullptr);
    EXPECT_TRUE(h->Logs().Contains("[ResourceManager] Get<PrefabAsset>(Board): Not initialized yet!"));

    EXPECT_TRUE(resources->Initialize());
    // The second call is turned down while the first is still loading, so start-up runs once.
    EXPECT_FALSE(resources->Initialize());
    EXPECT_FALSE(resources->IsInitialized()); // the catalogue loads over frames
    ASSERT_TRUE(h->StepUntil([&] { return resources->IsInitialized(); }, 60));
    // The counts follow from SetUp: base lists one prefab and one text, and its atlas page holds
    // three sprites.
    EXPECT_TRUE(h->Logs().InOrder({"[ResourceManager] Loading label 'base'...",
                                   "[ResourceManager] Loaded 1 prefab assets with label 'base'.",
                                   "[ResourceManager] Loaded 1 text assets with label 'base'.",
                                   "[ResourceManager] Loaded 1 atlases (3 sprites) with label 'base'.",
                                   "[ResourceManager] Label 'base' loaded successfully",
                                   "[ResourceManager] All Resources loaded successfully."}));

    auto notes = resources->Get<eng::TextAsset>("Notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->Text(), "notes");
    // The scene label loaded before start-up was kept, so it answers now without another load.
    EXPECT_NE(resources->Get<const eng::PrefabAsset>("Board"), nullptr);
    EXPECT_TRUE(resources->IsExist<const eng::PrefabAsset>("Shared"));
    EXPECT_FALSE(resources->IsExist<eng::TextAsset>("Shared")); // kinds are separate
    EXPECT_EQ(resources->Get<eng::TextAsset>("Missing"), nullptr);
    EXPECT_TRUE(h->Logs().Contains("[ResourceManager] Get<TextAsset>(Missing): Key not found."));
}

TEST_F(ResourceManagerTest, ReleasingOneLabelKeepsWhatAnotherLoadedLabelHolds) {
    StartResources();
    ASSERT_EQ(LoadAndWait("InGame"), true);
    EXPECT_EQ(resources->GetSprite("icon_shared").get(),
              AtlasSprite("InGame", "icon_shared")); // later load wins

    resources->ReleaseLabel("InGame");
    EXPECT_TRUE(resources->IsLabelLoaded("InGame")); // one frame later
    h->StepUntil([&] { return !resources->IsLabelLoaded("InGame"); }, 10);
    EXPECT_TRUE(h->Logs().InOrder({"[ResourceManager] Releasing label 'InGame'...",
                                   "[ResourceManager] Label 'InGame' released successfully"}));

    EXPECT_NE(resources->Get<const eng::PrefabAsset>("Shared"), nullptr);
    // The engine's own store is checked as well as the manager: Shared stays because base still
    // holds it, while Board has no holder left.
    EXPECT_TRUE(eng::Assets::IsLoaded(eng::AssetKind::Prefab, "Shared"));
    EXPECT_FALSE(resources->IsExist<const eng::PrefabAsset>("Board"));
    EXPECT_FALSE(eng::Assets::IsLoaded(eng::AssetKind::Prefab, "Board"));
    // InGame's sprite had hidden the one from base; once InGame is gone, the name falls back to
    // base and does not turn null.
    EXPECT_EQ(resources->GetSprite("icon_shared").get(), AtlasSprite("base", "icon_shared"));
    EXPECT_EQ(resources->GetSprite("board_tile"), nullptr);
    EXPECT_TRUE(h->Logs().Contains("[ResourceManager] Sprite not found: board_tile"));

    // Loaded again, the label is whole again.
    ASSERT_EQ(LoadAndWait("InGame"), true);
    EXPECT_NE(resources->Get<const eng::PrefabAsset>("Board"), nullptr);
}

TEST_F(ResourceManagerTest, ALoadOrAReleaseInTheSameFrameReplacesAPendingRelease) {
    StartResources();
    ASSERT_EQ(LoadAndWait("InGame"), true);

    // A release is only queued here and runs on a later frame, so the load right after it can
    // still call it off.
    resources->ReleaseLabel("InGame");
    auto again = Load("InGame");
    EXPECT_EQ(*again, true); // already loaded: answered at once
    // Three frames are more than the one-frame delay of a release, so a release that had survived
    // the load would have run by now.
    h->Step(3);
    EXPECT_TRUE(resources->IsLabelLoaded("InGame"));
    EXPECT_TRUE(h->Logs().InOrder({"[ResourceManager] Cancelled pending unload for label 'InGame'",
                                   "[ResourceManager] Label 'InGame' is already loaded"}));
    EXPECT_EQ(h->Logs().Count("[ResourceManager] Releasing label 'InGame'"), 0);
    EXPECT_EQ(h->Logs().Count("cancelled for label 'InGame'"), 1);

    resources->ReleaseLabel("InGame");
    resources->ReleaseLabel("InGame");
    h->Step(3);
    EXPECT_FALSE(resources->IsLabelLoaded("InGame"));
    // The second release replaces the first, so the label is released once. The cancel message
    // rises from 1 to 2: one from the load above and one from this replacement.
    EXPECT_EQ(h->Logs().Count("[ResourceManager] Releasing label 'InGame'"), 1);
    EXPECT_EQ(h->Logs().Count("cancelled for label 'InGame'"), 2);
}

TEST_F(ResourceManagerTest, AFailedLabelIsReportedToEveryLoaderAndCanBeLoadedAgain) {
    StartResources();
    auto first = Load("Broken");
    // No frame is stepped between the two calls, so the second finds the label still loading and
    // waits for the same result.
    auto second = Load("Broken");
    h->StepUntil([&] { return first->has_value() && second->has_value(); }, 30);
    EXPECT_EQ(*first, false);
    EXPECT_EQ(*second, false);
    EXPECT_TRUE(h->Logs().Contains("[ResourceManager] Label 'Broken' is already loading, waiting..."));
    EXPECT_TRUE(h->Logs().Contains("[ResourceManager] Failed to load label 'Broken'"));
    EXPECT_FALSE(h->Logs().Contains("[ResourceManager] Label 'Broken' loaded successfully"));
    EXPECT_FALSE(resources->IsLabelLoaded("Broken"));

    // A failure is not remembered: once the file exists, the same label loads and its text can be
    // fetched.
    Ship("texts/later.txt", "later");
    ASSERT_EQ(LoadAndWait("Broken"), true);
    auto later = resources->Get<eng::TextAsset>("Later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->Text(), "later");
}

TEST_F(ResourceManagerTest, AFailedCoreLabelLeavesStartUpUndone) {
    // This replaces the catalogue from SetUp and must come before Initialize() reads it.
    // StartResources() is not used because it expects start-up to succeed.
    Ship("catalogue.json", R"({"labels":{"base":[{"kind":"text","key":"Gone","file":"texts/gone.txt"}]}})");
    resources = std::make_unique<ResourceManager>();
    resources->Initialize();
    // A fixed number of frames is stepped because there is no success to wait for.
    h->Step(20);
    EXPECT_FALSE(resources->IsInitialized());
    EXPECT_TRUE(h->Logs().Contains("[ResourceManager] Initialization failed: the label 'base' did not load"));
}

TEST_F(ResourceManagerTest, AtlasSpritesAreFoundWithoutCloneSuffixAndTakenOutOnce) {
    StartResources();
    auto clone = resources->GetSprite("ICON_CLONE");
    ASSERT_NE(clone, nullptr);
    // The lookup drops the suffix from the key only; the sprite itself keeps its full name.
    EXPECT_EQ(clone->name, "ICON_CLONE(Clone)");
    // Both ways of asking must return the same shared sprite, not two copies of it.
    EXPECT_EQ(resources->Get<const eng::Sprite>("ICON_GOLD"), resources->GetSprite("ICON_GOLD"));
    EXPECT_EQ(resources->GetSprite("ICON_GOLD").get(), AtlasSprite("base", "ICON_GOLD"));
}

TEST_F(ResourceManagerTest, LooseSpritesAnswerAfterTheAtlasesWhileTheirLabelIsLoaded) {
    StartResources();
    // The label is not loaded yet, so the image is unknown even though its file exists. This miss
    // logs the same message that is checked at the end, which is why the log is cleared there.
    EXPECT_EQ(resources->GetSprite("CH01_BG"), nullptr);
    ASSERT_EQ(LoadAndWait("Loose"), true);

    auto loose = resources->GetSprite("CH01_BG");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->NativeSize(), eng::Vec2(12, 20)); // the whole image
    EXPECT_EQ(resources->Get<const eng::Sprite>("CH01_BG"), loose);
    // A name an atlas also has is served by the atlas.
    EXPECT_EQ(resources->GetSprite("ICON_GOLD").get(), AtlasSprite("base", "ICON_GOLD"));

    resources->ReleaseLabel("Loose");
    h->StepUntil([&] { return !resources->IsLabelLoaded("Loose"); }, 10);
    h->Logs().Clear();
    EXPECT_EQ(resources->GetSprite("CH01_BG"), nullptr);
    EXPECT_TRUE(h->Logs().Contains("[ResourceManager] Sprite not found: CH01_BG"));
}

TEST_F(ResourceManagerTest, ClearCacheForgetsEverythingButStaysInitialized) {
    StartResources();
    ASSERT_EQ(LoadAndWait("InGame"), true);
    // The release is still pending when the cache is cleared. Clearing must drop it too, so no
    // release is logged in the three frames that follow.
    resources->ReleaseLabel("InGame");
    resources->ClearCache();
    h->Step(3);
    EXPECT_TRUE(h->Logs().Contains("[ResourceManager] Cache cleared."));
    EXPECT_EQ(h->Logs().Count("[ResourceManager] Releasing label"), 0);
    // Since the manager still counts as initialized, the null lookups below mean that the assets
    // are gone, not that start-up is unfinished.
    EXPECT_TRUE(resources->IsInitialized());
    EXPECT_EQ(resources->Get<const eng::PrefabAsset>("Shared"), nullptr);
    EXPECT_FALSE(eng::Assets::IsLoaded(eng::AssetKind::Prefab, "Shared"));
    EXPECT_EQ(resources->GetSprite("ICON_GOLD"), nullptr);
}

} // namespace
