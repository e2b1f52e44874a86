// The loading overlay: minimum times, fades, callbacks, touch blocking and the splash's progress bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "frame/assets/ResourceManager.h"
#include "tests/game/frame/boot/BootFixture.h"

namespace {

// Shows the overlay from its prefab in a scene of its own. The scene owns the loader and its
// canvas group; the fixture only points to them. If the prefab yields no loader both pointers stay
// null, which the first test asserts against.
class LoaderTest : public BootFixture {
protected:
    LoaderTest() {
        eng::Assets::Initialize();
        auto base = eng::Assets::LoadLabel("base");
        // No frames run yet, so the loop itself drives the loading by calling Update. The label
        // has to be complete before the scene below instantiates the prefab.
        while (!base->IsDone())
            eng::Assets::Update();
        eng::SceneManager::Register("LoaderTest",
                                    [](eng::Scene&) { eng::Prefabs::Instantiate("UI_Loader"); });
        EXPECT_TRUE(h->LoadScene("LoaderTest"));
        loader = eng::GameObject::FindObjectOfType<UI_Loader>(true);
        group = loader ? loader->GetGameObject()->GetComponent<eng::CanvasGroup>() : nullptr;
    }

    bool PanelActive(const char* name) const {
        return h->Find(std::string("UI_Loader/Panels/") + name)->ActiveSelf();
    }
    /// Seconds of game time until the overlay has completely hidden (at most `limit`); -1 when it did not.
    double SecondsUntilHidden(double limit = 5) {
        const double start = eng::Time::TimeSinceStart();
        // Both conditions are needed: IsShowing already turns false when the fade-out begins,
        // while the alpha is still above 0.
        if (!StepUntil([&] { return !loader->IsShowing() && group->Alpha() <= 0; }, limit)) return -1;
        return eng::Time::TimeSinceStart() - start;
    }

    UI_Loader* loader = nullptr;
    eng::CanvasGroup* group = nullptr;
};

TEST_F(LoaderTest, StartsHiddenLettingTouchesThroughWithTheTransitionPanelOff) {
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_FALSE(PanelActive("Transition"));
    EXPECT_EQ(loader->CurrentLoadingType(), LoadingType::None);
}

TEST_F(LoaderTest, AHideAskedForEarlyWaitsForTheMinimumSecondThenFadesAndCallsBackOnce) {
    int calls = 0;
    loader->Show(LoadingType::Transition, false);
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_TRUE(PanelActive("Transition"));
    StepFor(0.3);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    loader->Hide(false, [&] { ++calls; });
    // Brings the time since the show to 0.3 + 0.65 = 0.95 s, just short of the minimum second, so
    // the hide must still be waiting.
    StepFor(0.65);
    EXPECT_TRUE(loader->IsShowing());
    EXPECT_EQ(calls, 0);

    // The fade starts once a second has run since the show and takes 0.2 s.
    double left = SecondsUntilHidden();
    // 0.05 s are left of the minimum second, and the 0.2 s fade follows: about 0.25 s, give or
    // take two frames.
    EXPECT_NEAR(left, 0.05 + UI_Loader::FADE_DURATION, 2 * FRAME);
    // One more frame, as the callback need not have run in the same frame in which the alpha
    // reaches 0.
    h->Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loader->CurrentLoadingType(), LoadingType::None);
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_FALSE(PanelActive("Transition"));
    StepFor(2);
    EXPECT_EQ(calls, 1);
}

// Runs the rows on one loader, timing each from its Show. An immediate hide skips what is left of
// the minimum but not the fade, so a request at 0.1 s is done at 0.1 + 0.2 = 0.3 s. Without it a
// hide waits for the minimum, and for the splash that lasts beyond the four seconds waited here.
TEST_F(LoaderTest, MinimumTimeAndHideRequestDecideWhenTheOverlayGoes) {
    struct Case {
        const char* name;
        LoadingType type;
        bool autoHide;
        bool hideImmediately;
        double hideAfter;         // < 0: no hide asked for
        double expectedGoneAfter; // < 0: stays
    };
    const double fade = UI_Loader::FADE_DURATION;
    const std::vector<Case> cases = {
        {"auto hide after the minimum", LoadingType::Transition, true, false, -1, 1 + fade},
        {"stays without a hide", LoadingType::Transition, false, false, -1, -1},
        {"immediate hide skips the minimum", LoadingType::IAPProcess, false, true, 0.1, 0.1 + fade},
        {"splash keeps its long minimum", LoadingType::Splash, false, false, 0.1, -1},
        {"splash released at once", LoadingType::Splash, false, true, 0.5, 0.5 + fade},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double start = eng::Time::TimeSinceStart();
        loader->Show(c.type, c.autoHide);
        if (c.hideAfter >= 0) {
            StepFor(c.hideAfter);
            loader->Hide(c.hideImmediately);
        }
        // The type returns to None only at the end of the hide, so it marks the overlay as
        // completely gone.
        const bool gone = StepUntil([&] { return loader->CurrentLoadingType() == LoadingType::None; }, 4);
        if (c.expectedGoneAfter < 0) {
            EXPECT_FALSE(gone);
            // Rows that stay are hidden by force, since the next row must start from a hidden
            // loader.
            loader->Hide(true);
            ASSERT_TRUE(StepUntil([&] { return loader->CurrentLoadingType() == LoadingType::None; }, 1));
        } else {
            ASSERT_TRUE(gone);
            EXPECT_NEAR(eng::Time::TimeSinceStart() - start, c.expectedGoneAfter, 3 * FRAME);
        }
    }
}

// Callbacks given to Show and to Hide share one queue and run in the order they were added. The
// second round adds none, so an unchanged list proves that the queue was emptied after its first
// use.
TEST_F(LoaderTest, CallbacksGatheredBeforeAHideRunOnceInTheirOrder) {
    std::vector<int> calls;
    loader->Show(LoadingType::Transition, false, [&] { calls.push_back(1); });
    loader->Hide(false, [&] { calls.push_back(2); });
    ASSERT_GE(SecondsUntilHidden(), 0);
    h->Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    loader->Show(LoadingType::Transition, true);
    ASSERT_GE(SecondsUntilHidden(), 0);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(LoaderTest, ACallbackThatShowsAgainKeepsItsOwnCallbackAndType) {
    int second = 0;
    // The inner Show is called from the callback of the hide that is just ending. The loader must
    // therefore have reset its type and emptied its queue before it runs callbacks, or the reset
    // would wipe out what the inner Show has set.
    loader->Show(LoadingType::Transition, true,
                 [&] { loader->Show(LoadingType::ChapterComplete, true, [&] { ++second; }); });
    ASSERT_TRUE(StepUntil([&] { return loader->CurrentLoadingType() == LoadingType::ChapterComplete; }, 2));
    EXPECT_TRUE(loader->IsShowing());
    EXPECT_TRUE(PanelActive("ChapterComplete"));
    EXPECT_EQ(second, 0);
    ASSERT_TRUE(StepUntil([&] { return second == 1; }, 2));
    EXPECT_EQ(loader->CurrentLoadingType(), LoadingType::None);
}

TEST_F(LoaderTest, AHideWhileNothingIsShownWaitsForTheNextShowThatHides) {
    int calls = 0;
    // With nothing shown there is no hide to finish, so the callback is kept rather than run at
    // once.
    loader->Hide(false, [&] { ++calls; });
    StepFor(1);
    EXPECT_EQ(calls, 0);
    // A show sets its own hide request: this one stays until it is hidden, and only then does the waiting
    // callback run.
    loader->Show(LoadingType::Transition, false);
    // Two seconds are well past the minimum, so an overlay that still shows proves that the
    // earlier hide request was not carried over.
    StepFor(2);
    EXPECT_TRUE(loader->IsShowing());
    EXPECT_EQ(calls, 0);
    loader->Hide(true);
    ASSERT_GE(SecondsUntilHidden(), 0);
    h->Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(LoaderTest, AShowDuringTheFadeOutCancelsItAndKeepsThePanelsAndCallbacks) {
    int calls = 0;
    loader->Show(LoadingType::Transition, true, [&] { ++calls; });
    // IsShowing turning false marks the start of the fade-out. Three frames later the alpha lies
    // between 0 and 1, so the next Show arrives in the middle of the fade.
    ASSERT_TRUE(StepUntil([&] { return !loader->IsShowing(); }, 2));
    h->Step(3);
    EXPECT_LT(group->Alpha(), 1);
    EXPECT_GT(group->Alpha(), 0);
    loader->Show(LoadingType::IAPProcess, false);
    StepFor(1.5);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    // Panels are switched off only when a hide completes. The interrupted fade never got there, so
    // the first panel stays on beside the new one, and the first callback waits for the final
    // hide.
    EXPECT_TRUE(PanelActive("Transition"));
    EXPECT_TRUE(PanelActive("IAPProcess"));
    loader->Hide(false);
    ASSERT_GE(SecondsUntilHidden(), 0);
    h->Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(PanelActive("Transition"));
    EXPECT_FALSE(PanelActive("IAPProcess"));
}

TEST_F(LoaderTest, TheSplashBarFollowsTheLoadingStepInSixths) {
    auto* bar = h->Find("UI_Loader/Panels/Splash/LoadingBar")->GetComponent<eng::Slider>();
    ASSERT_NE(bar, nullptr);
    loader->Show(LoadingType::Splash, false);
    // Runs two steps past the maximum to check the clamp: step 3 gives 0.5, step 6 gives 1, and
    // step 7 would give 7/6 but stays at 1.
    for (int step = 0; step <= MainInitializer::LOADING_STEP_MAX + 2; ++step) {
        MainInitializer::SetLoadingStep(step);
        h->Step();
        EXPECT_NEAR(bar->Value(), std::min(1.0, step / 6.0), 1e-6) << step;
    }
    EXPECT_TRUE(MainInitializer::CompletedWorkflow());
    // A full bar does not close the splash; that still takes a hide.
    EXPECT_TRUE(loader->IsShowing());
}

TEST_F(LoaderTest, TheChapterPictureIsTheChaptersBackground) {
    Main::Instance();
    // The order matters: the resource manager has to be initialized before it is asked for a
    // label, and the label has to be loaded before the picture is set.
    ASSERT_TRUE(StepUntil([] { return Main::Resource()->IsInitialized(); }, 1));
    Main::Resource()->LoadLabel("Meta").Forget("Meta label");
    ASSERT_TRUE(StepUntil([] { return Main::Resource()->IsLabelLoaded("Meta"); }, 2));
    loader->SetMetaPicture(1);
    auto* picture = h->Find("UI_Loader/Panels/ChapterComplete/Picture")->GetComponent<eng::Image>();
    ASSERT_NE(picture->GetSprite(), nullptr);
    EXPECT_EQ(picture->GetSprite()->name, "CH01_BG");
    // A chapter without a picture must clear the image instead of leaving the previous chapter's
    // background on it.
    loader->SetMetaPicture(7);
    EXPECT_EQ(picture->GetSprite(), nullptr);
}

} // namespace
