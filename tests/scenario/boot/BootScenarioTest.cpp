// The game from its boot scene to the board scene, as the game binary runs it headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Preference/Prefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "engine/base/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "frame/boot/SDKInitializer.h"
#include "tests/game/frame/boot/BootFixture.h"

namespace {

using BootScenario = BootFixture;

// Builds the expected log lines from LOADING_STEP_MAX, both ends included, so a boot with more or
// fewer steps needs no edit here. The text must match the boot's own log line letter for letter.
std::vector<std::string> LoadingStepLines() {
    std::vector<std::string> lines;
    for (int step = 1; step <= MainInitializer::LOADING_STEP_MAX; ++step)
        lines.push_back("Loading Step : " + std::to_string(step));
    return lines;
}

TEST_F(BootScenario, BootsToTheBoardSceneWithEveryLoadingStepInOrder) {
    ASSERT_TRUE(BootToBoard());

    // The initializers are expected by ascending Order (0, 3, 5), with the data manager after
    // them. The texts are compared as logged, so a reworded log line fails here even when the boot
    // order is right.
    std::vector<std::string> order = {
        "[SDKInitializer] Order 0 등록 완료", "[ResourcesInitializer] Order 3 등록 완료",
        "[LocalizationInitializer] Order 5 등록 완료", "DataManager is initialized"};
    EXPECT_TRUE(Logs().InOrder(order));
    std::vector<std::string> steps = LoadingStepLines();
    // Appended behind the last step, so a board scene that starts before loading is through fails
    // the order check.
    steps.push_back("[GameScene] StartGame");
    EXPECT_TRUE(Logs().InOrder(steps));
    // The exact count catches a step that is logged twice.
    for (const auto& line : LoadingStepLines())
        EXPECT_EQ(Logs().Count(line), 1) << line;
    EXPECT_EQ(MainInitializer::LoadingStep(), MainInitializer::LOADING_STEP_MAX);
    EXPECT_TRUE(MainInitializer::CompletedWorkflow());
    // The message is evaluated only when the check fails, and then there is at least one error, so
    // front() is not called on an empty list.
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;

    // The board scene is the active one and the boot scene stays beside it.
    ASSERT_NE(eng::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->Name(), "GameScene");
    EXPECT_NE(eng::SceneManager::GetSceneByName(MainInitializer::BOOT_SCENE), nullptr);
    EXPECT_NE(h->Find("[GLOBAL LIFETIME SCOPE]"), nullptr);
    EXPECT_NE(h->Find("Initializer"), nullptr);

    // The overlay goes by itself once the board scene's transition has had its second.
    EXPECT_TRUE(StepUntil([] { return Loader()->CurrentLoadingType() == LoadingType::None; }, 2));
    EXPECT_FLOAT_EQ(LoaderAlpha(), 0);
    EXPECT_FALSE(h->Find("LaunchScreen")->ActiveSelf());
    // No advertising id off the phone: the empty text, and no id in the log.
    EXPECT_TRUE(eng::KeyValueStore::Has(SDKInitializer::KEY_AD_ID));
    EXPECT_EQ(eng::KeyValueStore::GetString(SDKInitializer::KEY_AD_ID, "unset"), "");
}

TEST_F(BootScenario, TheAdvertisingIdIsStoredButNeverLogged) {
    const std::string id = "38400000-8cf0-11bd-b23e-10b96e40000d";
    // Set before the boot, since the boot is what stores the id.
    StandIns().advertisingId.SetFakeId(id);
    ASSERT_TRUE(BootToBoard());
    EXPECT_EQ(eng::KeyValueStore::GetString(SDKInitializer::KEY_AD_ID), id);
    EXPECT_FALSE(Logs().Contains(id));
    // Shows that the id's log line was written, so the missing id above is not just a boot that
    // logged nothing about it.
    EXPECT_TRUE(Logs().Contains("[SDKInitializer] GAID: found"));
}

TEST_F(BootScenario, ANeverReadySdkCostsThreeWaitsAndTheStartGoesOn) {
    using Start = sdk::AdMediationStandIn::StartOutcome;
    // Scripted as the fallback, before the boot, so the start has no other outcome to fall on.
    StandIns().mediation.StartScript().SetFallback(Start{Start::Kind::Never, {}});
    // Boot, not BootToBoard: the test has to look at the game while the step is still waiting.
    ASSERT_TRUE(Boot());

    // The splash stays with its bar while the mediation SDK keeps the step waiting.
    StepFor(10);
    // Ten seconds in, the waits are not used up, so not even step 1 is counted yet.
    EXPECT_EQ(MainInitializer::LoadingStep(), 0);
    EXPECT_EQ(Loader()->CurrentLoadingType(), LoadingType::Splash);
    ASSERT_TRUE(StepUntil(BoardReady, 30));

    EXPECT_TRUE(Logs().InOrder(
        {"[PlatformMediation] Initializing...", "[PlatformMediation] Attempt 1 timed out. (Waiting...)",
         "[PlatformMediation] Attempt 2 timed out. (Waiting...)",
         "[PlatformMediation] Attempt 3 timed out. (Waiting...)", "PlatformMediation failed",
         "Loading Step : 1", "[PlatformAppMetrics] Initializing...", "Loading Step : 6"}));
    // The SDK is started once; the three attempts are three waits on that same start, not three
    // starts.
    EXPECT_EQ(Logs().Count("[PlatformMediation] Initializing..."), 1);
    // Counts by the words the attempt lines share, so a fourth wait would fail here whatever its
    // number.
    EXPECT_EQ(Logs().Count("timed out"), 3);
    EXPECT_EQ(MainInitializer::LoadingStep(), MainInitializer::LOADING_STEP_MAX);
}

TEST_F(BootScenario, TheSplashShowsItsProgressUntilTheBoardSceneTakesOver) {
    ASSERT_TRUE(Boot());
    // The launch screen covers the first frames; the overlay's splash fades in beneath it.
    h->Step(3);
    EXPECT_TRUE(h->Find("LaunchScreen")->ActiveSelf());
    EXPECT_EQ(Loader()->CurrentLoadingType(), LoadingType::Splash);
    ASSERT_TRUE(StepUntil([] { return LoaderAlpha() >= 1; }, 1));
    // The launch screen is checked one frame after the overlay is fully opaque, which gives the
    // game a frame to react to that alpha.
    h->Step();
    EXPECT_FALSE(h->Find("LaunchScreen")->ActiveSelf());

    auto* bar = h->Find("UI_Loader/Panels/Splash/LoadingBar")->GetComponent<eng::Slider>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(StepUntil([] { return MainInitializer::CompletedWorkflow(); }, 30));
    // The workflow may complete after the bar was updated in that frame; one more frame lets it
    // show the full value.
    h->Step();
    EXPECT_FLOAT_EQ(bar->Value(), 1);
    // The board scene's transition gives the splash its last second, then it fades.
    ASSERT_TRUE(StepUntil(BoardReady, 2));
    EXPECT_EQ(Loader()->CurrentLoadingType(), LoadingType::Transition);
    // 0.9 s is still inside the transition's second, so the alpha is a full 1. The next 0.4 s
    // brings the total to 1.3 s, which must cover the rest of that second and the whole fade; a
    // longer fade needs a longer step here.
    StepFor(0.9);
    EXPECT_FLOAT_EQ(LoaderAlpha(), 1);
    StepFor(0.4);
    EXPECT_EQ(Loader()->CurrentLoadingType(), LoadingType::None);
}

TEST_F(BootScenario, SwitchingScenesKeepsTheTransitionUpForAtLeastOneSecond) {
    ASSERT_TRUE(BootToBoard());
    // The boot's own transition must be gone first, or the check after the switch could see that
    // one instead of the new one.
    ASSERT_TRUE(StepUntil([] { return Loader()->CurrentLoadingType() == LoadingType::None; }, 2));
    eng::Scene* oldBoard = eng::SceneManager::GetActiveScene();
    // The handle is copied now because the switch unloads this scene, and oldBoard must not be
    // used after that.
    const int oldHandle = oldBoard->Handle();

    bool completed = false;
    const double start = eng::Time::TimeSinceStart();
    Main::Scene()->SwitchAsync("GameScene", [&] { completed = true; });
    h->Step();
    EXPECT_EQ(Loader()->CurrentLoadingType(), LoadingType::Transition);
    EXPECT_TRUE(Loader()->IsShowing());

    double hiddenAt = -1;
    // Keeps the time of the first frame without an overlay; -1 means it has not been seen yet.
    ASSERT_TRUE(StepUntil(
        [&] {
            if (hiddenAt < 0 && Loader()->CurrentLoadingType() == LoadingType::None)
                hiddenAt = eng::Time::TimeSinceStart();
            return hiddenAt >= 0;
        },
        5));
    // Time is sampled once a frame, so the lower bound gives way by one FRAME.
    EXPECT_GE(hiddenAt - start, UI_Loader::TRANSITION_TIME + UI_Loader::FADE_DURATION - FRAME);
    EXPECT_TRUE(completed);
    // The board scene came again as a new instance; the old one was unloaded, the boot scene stays.
    ASSERT_NE(eng::SceneManager::GetActiveScene(), nullptr);
    // Old and new scene share the name "GameScene"; only the handle tells them apart.
    EXPECT_NE(eng::SceneManager::GetActiveScene()->Handle(), oldHandle);
    int boards = 0;
    for (int i = 0; i < eng::SceneManager::SceneCount(); ++i)
        if (eng::SceneManager::GetSceneAt(i)->Name() == "GameScene") ++boards;
    EXPECT_EQ(boards, 1);
    EXPECT_NE(eng::SceneManager::GetSceneByName(MainInitializer::BOOT_SCENE), nullptr);
}

TEST_F(BootScenario, QuittingTakesTheSavePathOfALossOfFocus) {
    ASSERT_TRUE(BootToBoard());
    ASSERT_TRUE(Halvmark::Preference::Prefs::Initialized());
    ASSERT_TRUE(Prefs::IsInitialized());
    int saves = 0;
    // The callback refers to the local counter, so it is removed under the same key before the
    // test ends.
    Halvmark::Preference::Prefs::OnPreviousSaveAction().Add(this, [&] { ++saves; });
    const std::string record = PrefSystem::PrefKeys().front();
    PrefSystem::OnChanged(record);
    // Without a record known to be dirty, the check after the quit would prove nothing.
    ASSERT_TRUE(PrefSystem::IsDirty(record));

    // Both save receivers see the quit as a loss of focus: the framework store saves, the dirty record is
    // written.
    h->GetRuntime().Quit();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(PrefSystem::IsDirty(record));
    // The dirty mark is gone before the write has necessarily finished, so the test waits for the
    // disk before it ends.
    PrefSystem::WaitForWrites();
    Halvmark::Preference::Prefs::OnPreviousSaveAction().Remove(this);
}

TEST_F(BootScenario, TheBootSceneIsBuiltWithItsArtBeforeItsFirstFrame) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([&] { return h->Find("LaunchScreen") != nullptr; }, 0.1));
    for (const char* path :
         {"LaunchScreen/Splash/Logo", "UI_Loader/Panels/Splash/Logo",
          "UI_Loader/Panels/Splash/LoadingBar/Fill Area/Fill", "LaunchScreen/Splash/Showcase/Result"}) {
        eng::GameObject* object = h->Find(path);
        // These two checks assert, since the lines after them dereference the object and its
        // image.
        ASSERT_NE(object, nullptr) << path;
        ASSERT_NE(object->GetComponent<eng::Image>(), nullptr) << path;
        EXPECT_NE(object->GetComponent<eng::Image>()->GetSprite(), nullptr) << path;
    }
}

} // namespace
