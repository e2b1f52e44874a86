#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "sdk/AdMediationStandIn.h"
#include "sdk/AdOverlay.h"
#include "sdk/PurchaseDialog.h"
#include "sdk/StoreStandIn.h"
#include "SdkFixture.h"

#include <string>
#include <vector>

using namespace sdk;

namespace {

constexpr const char* UNIT = "reward-unit";

class ModalScreensTest : public test::SdkFixture {
protected:
    ModalScreensTest() {
        eng::SceneManager::Register("ModalTest", [](eng::Scene&) {});
        auto op = eng::SceneManager::LoadSceneAsync("ModalTest");
        // Loading advances with the frames, so it is stepped to its end before any object is
        // created.
        while (!op->IsDone())
            Frame();
        eng::UiSystem::Install(engine);
        eng::UiSystem::SetScreenSize({1080, 1920});
        // A game button covering the whole screen: nothing may reach it through a modal.
        eng::GameObject* canvas = eng::GameObject::Create("GameCanvas");
        // The modal screens have to sort above 100 for the click counts in the tests to hold.
        canvas->AddComponent<eng::Canvas>()->SetSortingOrder(100);
        canvas->AddComponent<eng::GraphicRaycaster>();
        eng::GameObject* button = eng::GameObject::Create("button_Game", canvas);
        auto* rt = button->AddComponent<eng::RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        button->AddComponent<eng::Image>();
        button->AddComponent<eng::Button>()->OnClick().Add(this, [this] { ++gameClicks; });
    }

    eng::GameObject* Find(const std::string& path) { return engine.FindByPath(path); }

    /// Taps the centre of the object at `path`, then runs the frame that handles the tap.
    void Tap(const std::string& path) {
        eng::GameObject* go = Find(path);
        // An ASSERT leaves only this helper while the calling test goes on, so the message carries
        // the path and the object tree.
        ASSERT_NE(go, nullptr) << path << "\n" << engine.DumpTree();
        ASSERT_TRUE(go->ActiveInHierarchy()) << path;
        eng::Vec2 p = go->GetComponent<eng::RectTransform>()->ScreenCenter();
        eng::Input::InjectTouchDown(1, p);
        eng::Input::InjectTouchUp(1, p);
        Frame();
    }
    void TapScreen(eng::Vec2 p) {
        eng::Input::InjectTouchDown(2, p);
        eng::Input::InjectTouchUp(2, p);
        Frame();
    }
    std::string TextOf(const std::string& path) {
        eng::GameObject* go = Find(path);
        // A missing object gives a readable mismatch instead of a null access; an existing one
        // must have a Text.
        return go ? go->GetComponent<eng::Text>()->GetText() : "<missing>";
    }

    int gameClicks = 0;
};

class AdOverlayTest : public ModalScreensTest {
protected:
    AdOverlayTest() {
        ads.SetPresenter(overlay);
        ads.SetLifecycle(AdLifecycle::FocusLost);
        FullScreenAdEvents& e = ads.Events(AdFormat::Rewarded);
        e.rewardReceived.Add(
            this, [this](const std::string&, const AdReward&, const AdInfo&) { events.push_back("reward"); });
        e.hidden.Add(this, [this](const std::string&, const AdInfo&) { events.push_back("hidden"); });
        // The load has to be answered in a frame before Show; after the second frame the overlay
        // is open.
        ads.Load(AdFormat::Rewarded, UNIT);
        Frame();
        ads.Show(AdFormat::Rewarded, UNIT);
        Frame();
    }

    std::shared_ptr<AdOverlay> overlay = std::make_shared<AdOverlay>();
    AdMediationStandIn ads;
    std::vector<std::string> events;
};

} // namespace

TEST_F(AdOverlayTest, CountsDownThenClosingPaysTheRewardThenHides) {
    ASSERT_TRUE(overlay->IsOpen());
    EXPECT_FALSE(engine.HasFocus());
    EXPECT_EQ(TextOf("AdOverlay/panel_Ad/text_Title"), "Ad");
    EXPECT_EQ(TextOf("AdOverlay/panel_Ad/text_Countdown"), "3");
    EXPECT_FALSE(Find("AdOverlay/panel_Ad/button_Close")->ActiveSelf());

    // The overlay takes every pointer: the game's full-screen button below never hears of it.
    TapScreen({50, 50});
    TapScreen({540, 960});
    EXPECT_EQ(gameClicks, 0);

    Frames(60, 1.0 / 30); // two real seconds
    // Slightly more than 2 of the 3 seconds have passed, counting the two taps, and the remainder
    // of just under one second still reads 1. The next 31 frames, rather than 30, carry the time
    // clearly past the end.
    EXPECT_EQ(TextOf("AdOverlay/panel_Ad/text_Countdown"), "1");
    Frames(31, 1.0 / 30);
    EXPECT_FALSE(Find("AdOverlay/panel_Ad/button_Skip")->ActiveSelf());
    // Running out of time pays nothing by itself; the reward waits for the close button.
    EXPECT_TRUE(events.empty());
    Tap("AdOverlay/panel_Ad/button_Close");
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_TRUE(events.empty()); // answered on the frame after the tap
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "hidden"}));
    EXPECT_TRUE(engine.HasFocus());
    EXPECT_EQ(Find("AdOverlay"), nullptr);

    // The same point now reaches the game, so the zero before came from the overlay and not from a
    // missed button.
    TapScreen({540, 960});
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(AdOverlayTest, SkipDuringTheCountdownHidesWithoutReward) {
    // One of the three seconds has passed, so the skip button is still offered.
    Frames(30, 1.0 / 30);
    Tap("AdOverlay/panel_Ad/button_Skip");
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"hidden"}));
    EXPECT_FALSE(overlay->IsOpen());
}

TEST_F(AdOverlayTest, ATakenAwayOverlayCountsAsSkipped) {
    // No button was pressed, yet the ad still has to answer with hidden, and without a reward.
    eng::GameObject::Destroy(overlay->Root());
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"hidden"}));
}

TEST_F(ModalScreensTest, PurchaseDialogAsksWithTitleAndPrice) {
    StoreStandIn store;
    store.SetPresenter(std::make_shared<PurchaseDialog>());
    ASSERT_TRUE(store.LoadProducts(R"([{"id": "xqr_dia_1", "price": "1100", "currency": "KRW",
                                        "priceText": "₩1,100", "title": "Diamonds"}])"));
    std::vector<std::string> events;
    store.PurchaseCompleted().Add(this,
                                  [&](const std::string& sku) { events.push_back("completed " + sku); });
    store.PurchaseFailed().Add(this, [&](const std::string&, PurchaseFailureReason r) {
        events.push_back(PurchaseFailureReasonName(r));
    });
    store.Initialize();
    Frame();

    store.Purchase("xqr_dia_1");
    Frame();
    EXPECT_EQ(TextOf("PurchaseDialog/panel_Purchase/panel_Text/text_Title"), "Diamonds");
    EXPECT_EQ(TextOf("PurchaseDialog/panel_Purchase/panel_Text/text_Price"), "₩1,100");
    TapScreen({50, 50});
    EXPECT_EQ(gameClicks, 0);
    Tap("PurchaseDialog/panel_Purchase/button_Cancel");
    // The tap has already used one frame; the answer reaches the store's events in the following
    // ones.
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"UserCancelled"}));

    // Cancelling ends the purchase, so the same product can be asked for again.
    store.Purchase("xqr_dia_1");
    Frames(2);
    Tap("PurchaseDialog/panel_Purchase/button_Buy");
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"UserCancelled", "completed xqr_dia_1"}));
    EXPECT_EQ(Find("PurchaseDialog"), nullptr);
}

TEST_F(ModalScreensTest, AShownBannerIsAStripAtItsPlaceThatTakesNoTouches) {
    AdMediationStandIn ads;
    ads.CreateBanner("banner", BannerPosition::BottomCenter);
    ads.SetBannerBackgroundColor("banner", eng::Color(0.1f, 0.1f, 0.1f));
    EXPECT_EQ(Find(BannerStrip::ROOT_NAME), nullptr) << "created, not shown";
    ads.ShowBanner("banner");
    Frame();
    ASSERT_TRUE(ads.Strip().IsShown());
    // Screen coordinates start at the bottom, so the bottom strip has y at 0 and the top one ends
    // at 1920.
    eng::Rect strip = Find("AdBanner/strip")->GetComponent<eng::RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(strip.y, 0);
    EXPECT_FLOAT_EQ(strip.h, BannerStrip::HEIGHT);
    EXPECT_FLOAT_EQ(strip.w, 1080);
    TapScreen({540, 75});
    EXPECT_EQ(gameClicks, 1) << "a placeholder: taps reach the game";

    ads.DestroyBanner("banner");
    ads.CreateBanner("top", BannerPosition::TopCenter);
    // Creating a banner does not show it, and hiding it below takes effect at once, without a
    // frame.
    EXPECT_FALSE(ads.Strip().IsShown());
    ads.ShowBanner("top");
    Frame();
    strip = Find("AdBanner/strip")->GetComponent<eng::RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(strip.YMax(), 1920);
    ads.HideBanner("top");
    EXPECT_FALSE(ads.Strip().IsShown());
}
