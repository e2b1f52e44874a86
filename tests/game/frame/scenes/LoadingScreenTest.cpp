// The self-contained fading overlay with a minimum display time, and the splash logo's language choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/scenes/LoadingScreen.h"
#include "frame/scenes/SplashLogo.h"
#include "tests/game/frame/boot/BootFixture.h"

namespace {

// Builds the overlay by hand, without a prefab. The Group child is created before LoadingScreen is
// added, so it is already there when the component wakes. The configured times are short fades of
// 0.1 s and a minimum display of 1 s.
class LoadingScreenTest : public BootFixture {
protected:
    LoadingScreenTest() {
        eng::SceneManager::Register("LoadingScreenTest", [](eng::Scene&) {
            eng::GameObject* root = eng::GameObject::Create("Screen");
            eng::GameObject::Create("Group", root)->AddComponent<eng::CanvasGroup>();
            root->AddComponent<LoadingScreen>()->SetConfig(0.1f, 0.1f, 1.0f);
        });
        EXPECT_TRUE(h->LoadScene("LoadingScreenTest"));
        eng::GameObject* root = h->Find("Screen");
        screen = root->GetComponent<LoadingScreen>();
        group = h->Find("Screen/Group")->GetComponent<eng::CanvasGroup>();
    }

    LoadingScreen* screen = nullptr;
    eng::CanvasGroup* group = nullptr;
};

TEST_F(LoadingScreenTest, WakesHiddenAndFadesInWhenShown) {
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    int shown = 0;
    screen->Show([&] { ++shown; });
    // A Show while the screen is already showing is ignored together with its callback; otherwise
    // the count below would include the 10.
    screen->Show([&] { shown += 10; });
    EXPECT_TRUE(screen->IsShowing());
    EXPECT_TRUE(group->BlocksRaycasts());
    StepFor(0.2);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_EQ(shown, 1);
}

TEST_F(LoadingScreenTest, CompletedLoadingHidesOnceTheMinimumDisplayTimeHasRun) {
    struct Case {
        bool immediately;
        double expectedHiddenAfter;
    };
    // The minimum of 1 s runs from Show, and 0.2 s of it have passed at the notification. That
    // leaves 0.8 s plus the 0.1 s fade, or the fade alone when hiding immediately.
    for (const Case& c : std::vector<Case>{{false, 0.8 + 0.1}, {true, 0.1}}) {
        SCOPED_TRACE(c.immediately);
        screen->Show({});
        StepFor(0.2);
        int hidden = 0, events = 0;
        screen->OnHideCompletedEvent.Add(this, [&](ILoadingScreen*) { ++events; });
        const double start = eng::Time::TimeSinceStart();
        screen->NotifyLoadingCompleted(c.immediately, [&] { ++hidden; });
        EXPECT_TRUE(screen->IsLoadingCompleted());
        ASSERT_TRUE(StepUntil([&] { return hidden == 1; }, 2));
        EXPECT_NEAR(eng::Time::TimeSinceStart() - start, c.expectedHiddenAfter, 2 * FRAME);
        EXPECT_EQ(events, 1);
        EXPECT_FALSE(screen->IsShowing());
        EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(group->BlocksRaycasts());
        // The handler refers to locals of this pass, so it must be gone before the next one
        // begins.
        screen->OnHideCompletedEvent.Remove(this);
    }
}

// While hidden, a completion notice drops its callback, whereas Hide calls back within the call
// itself, as no frame is run in between.
TEST_F(LoadingScreenTest, HidingOrNotifyingWhileNotShownNeedsNoFade) {
    int hidden = 0;
    screen->NotifyLoadingCompleted(false, [&] { ++hidden; });
    EXPECT_EQ(hidden, 0);
    screen->Hide([&] { ++hidden; });
    EXPECT_EQ(hidden, 1);
}

// Korean and Japanese have logos of their own; the other languages tried, and an empty one, fall
// back to index 0.
TEST(SplashLogoTest, TheLogoFollowsTheDeviceLanguage) {
    const std::vector<std::pair<std::string, size_t>> cases = {
        {"ko", 2}, {"ja", 1}, {"en", 0}, {"zh", 0}, {"", 0}};
    for (const auto& [language, index] : cases)
        EXPECT_EQ(SplashLogo::LogoIndex(language), index) << language;
}

} // namespace
