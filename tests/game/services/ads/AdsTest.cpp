#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/Sdk.h"
#include "services/ads/AdProvider.h"
#include "services/ads/ADS.h"
#include "services/ads/ADSCallback.h"
#include "services/ads/AdsEventDispatcher.h"
#include "services/ads/BaseMediationAdvertisement.h"
#include "services/ads/Monetization.h"
#include "services/platform/PlatformMediation.h"
#include "services/platform/PlatformMediationSO.h"
#include "tests/game/services/platform/PlatformFixture.h"

namespace {

using Show = sdk::AdMediationStandIn::ShowOutcome;
using PresenterStep = sdk::ScriptedAdPresenter::Step;
constexpr const char* UNIT = "reward-unit";

// Gives an answer that a test may flip later, and counts how often it was asked. The pacing test
// reads the count because it shows when the facade got as far as the condition list, even if no ad
// follows.
class CountingCondition final : public CustomAdsConditionSO {
public:
    explicit CountingCondition(bool answer) : answer(answer) {}
    bool IsMatched() const override {
        ++asked;
        return answer;
    }
    bool answer;
    mutable int asked = 0;
};

class AdsTest : public PlatformFixture {
protected:
    /// Rewarded ads through the mediation provider, retried three times, without the network check.
    static eng::Json AdsJson() {
        return eng::Json{{"rewardedType", "Mediation"},
                         {"loadAdsMaxAttempts", 3},
                         {"mediationDefine", {{"aosRewardID", UNIT}, {"iosRewardID", "ios-unit"}}}};
    }

    // Hands the same setting to Monetization and ADS. The conditions go in through the
    // interstitial setter, yet rewarded requests consult the list too, as the satisfied-list test
    // shows. Passing false for active gives a configured facade with monetization switched off.
    void Configure(eng::Json ads = AdsJson(), bool active = true, AdConditionList conditions = {}) {
        auto adsSetting = AdsSettingSO::FromJson(ads);
        adsSetting->SetInterstitialConditions(std::move(conditions));
        auto monetization = MonetizationSettingSO::Create(adsSetting, false, active);
        Monetization::Configure(monetization);
        ADS::Configure(monetization);
    }
    void StartMediation() {
        mediationAsset = PlatformMediationSO::FromJson(eng::Json::object());
        mediationAsset->Enable();
        PlatformMediation::Initialize();
    }
    /// Starts the SDK, configures the facade and steps until the rewarded ad is loaded.
    void ReadyRewarded(eng::Json ads = AdsJson()) {
        StartMediation();
        Configure(std::move(ads));
        // A failed assertion leaves only this helper; the test body goes on and may report further
        // failures.
        ASSERT_TRUE(StepUntil([] { return ADS::IsRewardVideoLoaded(); }));
    }

    // The callback keeps a reference to the vector, which must therefore outlive the request. It
    // also notes the frame of the latest answer, whichever vector that went to.
    ADS::Callback Collect(std::vector<bool>& into) {
        return [this, &into](bool ok) {
            into.push_back(ok);
            resultFrame = eng::Time::FrameCount();
        };
    }
    sdk::AdMediationStandIn& Mediation() { return StandIns().mediation; }
    int SdkCalls(const char* call) { return Mediation().Recorder().Count(call); }

    std::shared_ptr<PlatformMediationSO> mediationAsset;
    std::vector<bool> results;
    int64_t resultFrame = -1;
};

TEST_F(AdsTest, RewardedAdShowsAndItsResultArrivesOnTheFrameLoop) {
    ReadyRewarded();
    Mediation().SetImpressionRevenue(0.02);
    std::vector<AdvertisementType> revenue;
    ADSCallback::OnAdRevenueMediation().Add(this, [&](const sdk::AdInfo& info, AdvertisementType type) {
        EXPECT_DOUBLE_EQ(info.revenue, 0.02);
        EXPECT_EQ(info.adUnitId, UNIT);
        revenue.push_back(type);
    });
    // If the hidden event reads frame 100, the provider handles it in frame 101 and the caller
    // gets the answer in frame 102.
    int64_t hiddenFrame = -1;
    Mediation().Events(sdk::AdFormat::Rewarded).hidden.Add(this, [&](const std::string&, const sdk::AdInfo&) {
        hiddenFrame = eng::Time::FrameCount();
    });

    ADS::ShowRewardVideo(Collect(results));
    EXPECT_TRUE(results.empty()) << "never answered inside the call";
    EXPECT_TRUE(ADS::IsWaitingForRewardVideo());
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(Mediation().ScriptedPresenter().ShowCount(), 1);
    EXPECT_TRUE(Mediation().IsMuted());
    EXPECT_EQ(revenue, (std::vector<AdvertisementType>{AdvertisementType::Rewarded}));
    // The hidden event arrives in the queue drain that opens a frame (before the frame count moves on); the
    // provider handles it in that frame's dispatcher step and the caller's result runs in the next frame's.
    EXPECT_EQ(resultFrame, hiddenFrame + 2);
    EXPECT_TRUE(ADS::AppOpenAvailable());
    // The next ad is loaded at once.
    EXPECT_EQ(SdkCalls("load"), 2);
    EXPECT_TRUE(StepUntil([] { return ADS::IsRewardVideoLoaded(); }));
    Step(30);
    EXPECT_EQ(results.size(), 1u) << "one answer per request";
}

// However a show ends, the caller gets one answer, one new load goes out and app-open ads are
// available afterwards. Only the watched ad gives true.
TEST_F(AdsTest, RewardedShowOutcomes) {
    struct Case {
        std::string name;
        Show script;
        bool skipped;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"watched", Show{}, false, true},
        {"closed before the reward", Show{}, true, false},
        {"display failed", Show{Show::Kind::DisplayFailed, {}}, false, false},
        {"show throws", Show{Show::Kind::Throw, {}}, false, false},
    };
    ReadyRewarded();
    for (const Case& c : cases) {
        ASSERT_TRUE(StepUntil([] { return ADS::IsRewardVideoLoaded(); })) << c.name;
        Mediation().ShowScript().Push(c.script);
        // A skipped ad opens normally as far as the SDK is concerned, so the show script keeps its
        // default and only the presenter is told to close before the reward.
        if (c.skipped)
            Mediation().ScriptedPresenter().Script().Push(
                PresenterStep{sdk::ScriptedAdPresenter::Outcome::Skipped, {}});
        int loads = SdkCalls("load");
        results.clear();
        ADS::ShowRewardVideo(Collect(results));
        ASSERT_TRUE(StepUntil([&] { return !results.empty(); })) << c.name;
        Step(10);
        EXPECT_EQ(results, (std::vector<bool>{c.expected})) << c.name;
        EXPECT_EQ(SdkCalls("load"), loads + 1) << c.name << ": a new load follows every outcome";
        EXPECT_TRUE(ADS::AppOpenAvailable()) << c.name;
    }
}

TEST_F(AdsTest, AShowThatNeverOpensIsAnsweredAfterTheTimeOut) {
    ReadyRewarded();
    // The SDK takes the show but reports neither a display nor a failure, so only the provider's
    // own timeout can end the request.
    Mediation().ShowScript().Push(Show{Show::Kind::Never, {}});
    ADS::ShowRewardVideo(Collect(results));
    StepFor(BaseMediationAdvertisement::DISPLAY_TIMEOUT_SECONDS - 0.5);
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 1));
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_TRUE(Logs().Contains("did not open within"));
}

TEST_F(AdsTest, AnAdThatNeverClosesIsAnsweredFalseAndLaterAdsStillShow) {
    ReadyRewarded();
    // The frame loop runs on while the overlay is up, as in the desktop window.
    Mediation().SetLifecycle(sdk::AdLifecycle::FocusLost);
    // Here the ad does open, so the display timeout does not apply, and the presenter never closes
    // it. The facade's result timeout has to answer instead.
    Mediation().ScriptedPresenter().Script().Push(
        PresenterStep{sdk::ScriptedAdPresenter::Outcome::Never, {}});
    ADS::ShowRewardVideo(Collect(results));
    StepFor(ADS::RESULT_TIMEOUT_SECONDS - 1);
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 2));
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_TRUE(Logs().Contains("[ADS] No result for the rewarded ad within 60 s"));
    EXPECT_FALSE(ADS::IsWaitingForRewardVideo());

    // The next request goes to the SDK again instead of being refused as one already in progress.
    std::vector<bool> next;
    // The timeout must also release the state of the stuck show, otherwise this request would be
    // refused and the SDK would not count a second show.
    ADS::ShowRewardVideo(Collect(next));
    ASSERT_TRUE(StepUntil([&] { return !next.empty(); }));
    EXPECT_FALSE(Logs().Contains("already in progress"));
    EXPECT_EQ(SdkCalls("show"), 2);
}

TEST_F(AdsTest, MonetizationOffAnswersFalseOnTheNextFrame) {
    StartMediation();
    Configure(AdsJson(), false);
    ADS::ShowRewardVideo(Collect(results));
    EXPECT_TRUE(Logs().Contains("[ADS] Monetization is not activated or not configured."));
    EXPECT_TRUE(results.empty());
    Step();
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_FALSE(ADS::IsProviderActive(AdProviderType::Mediation)) << "no provider is enabled while off";
    EXPECT_FALSE(ADS::IsRewardVideoLoaded());
}

TEST_F(AdsTest, ARequestWhileOneIsPendingIsRefused) {
    ReadyRewarded();
    Mediation().ScriptedPresenter().Script().Push(
        PresenterStep{sdk::ScriptedAdPresenter::Outcome::Watched, sdk::Delay::Frames(20)});
    std::vector<bool> first, second;
    ADS::ShowRewardVideo(Collect(first));
    ADS::ShowRewardVideo(Collect(second));
    EXPECT_TRUE(second.empty());
    // The game is paused while the ad shows; both answers come once it has closed.
    ASSERT_TRUE(StepUntil([&] { return !first.empty(); }));
    EXPECT_EQ(second, (std::vector<bool>{false}));
    EXPECT_EQ(first, (std::vector<bool>{true})) << "the pending request keeps its own result";
    EXPECT_EQ(Mediation().ScriptedPresenter().ShowCount(), 1);
}

// A matched condition list grants the reward without an ad: the answer is true although the SDK
// receives no show.
TEST_F(AdsTest, ASatisfiedConditionListAnswersRewardedRequestsWithoutAnAd) {
    StartMediation();
    auto condition = std::make_shared<CountingCondition>(true);
    Configure(AdsJson(), true, {condition});
    ASSERT_TRUE(StepUntil([] { return ADS::IsRewardVideoLoaded(); }));
    ADS::ShowRewardVideo(Collect(results));
    EXPECT_TRUE(Logs().InOrder({"show reward", "reward x"}));
    EXPECT_TRUE(results.empty());
    Step();
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(SdkCalls("show"), 0);

    // The settings hold this same object, so flipping it changes the next request without a new
    // Configure, which would be ignored anyway.
    condition->answer = false;
    results.clear();
    ADS::ShowRewardVideo(Collect(results));
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(SdkCalls("show"), 1) << "an unmatched list shows the ad";
}

TEST_F(AdsTest, AnSdkThatNeverStartsLeavesRewardedRequestsAnsweredWithFalse) {
    Mediation().StartScript().Push({sdk::AdMediationStandIn::StartOutcome::Kind::Never, {}});
    StartMediation();
    Configure();
    ADS::ShowRewardVideo(Collect(results));
    Step();
    EXPECT_EQ(results, (std::vector<bool>{false})) << "answered while the provider still waits for its SDK";
    // Long enough for the provider to give up on the SDK, which it logs. Requests made before and
    // after that moment both get false on the next frame.
    StepFor(10.5);
    EXPECT_FALSE(ADS::IsInitialize());
    EXPECT_FALSE(ADS::IsProviderInitialized(AdProviderType::Mediation));
    EXPECT_TRUE(Logs().Contains("did not start within"));
    results.clear();
    ADS::ShowRewardVideo(Collect(results));
    Step();
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(SdkCalls("load"), 0);
}

TEST_F(AdsTest, TheInvokeDelayPutsTheShowOffAndReportsItsLoading) {
    eng::Json ads = AdsJson();
    ads["delayInvokeDuration"] = 0.5;
    ReadyRewarded(ads);
    std::vector<std::string> steps;
    ADSCallback::OnDelayInvokeStarted().Add(this, [&] { steps.push_back("started"); });
    ADSCallback::OnDelayInvokeFinished().Add(this, [&] { steps.push_back("finished"); });
    // With a delay of 0.5 s the request raises the started event at once, has sent nothing to the
    // SDK at 0.4 s, and by 0.6 s has raised the finished event and called it.
    ADS::ShowRewardVideo(Collect(results));
    EXPECT_EQ(steps, (std::vector<std::string>{"started"}));
    StepFor(0.4);
    EXPECT_EQ(SdkCalls("show"), 0);
    StepFor(0.2);
    EXPECT_EQ(SdkCalls("show"), 1);
    EXPECT_EQ(steps, (std::vector<std::string>{"started", "finished"}));
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<bool>{true}));
}

// Refused with pacing respected and with pacing ignored, so pacing is not the reason. The SDK is
// up and a rewarded ad is loaded, which rules out a provider that is still starting.
TEST_F(AdsTest, InterstitialsAreAlwaysRefusedWithTheMediationProvider) {
    eng::Json ads = AdsJson();
    ads["interstitialType"] = "Mediation";
    ReadyRewarded(ads);
    std::vector<bool> paced, ignoring;
    ADS::ShowInterstitial(Collect(paced), false);
    ADS::ShowInterstitial(Collect(ignoring), true);
    EXPECT_TRUE(paced.empty());
    Step();
    EXPECT_EQ(paced, (std::vector<bool>{false}));
    EXPECT_EQ(ignoring, (std::vector<bool>{false}));
    EXPECT_FALSE(ADS::IsInterstitialLoaded());
    EXPECT_EQ(SdkCalls("show"), 0);
}

// The number of asks marks when pacing lets a request through. With a start delay of 5 s and an
// interval of 10 s, the first ask comes at about 5 s and the second at about 15 s, since an ask
// restarts the interval even when nothing is shown. The display raised at about 20 s moves the
// third from 25 s to about 30 s.
TEST_F(AdsTest, InterstitialPacingGatesTheConditionList) {
    auto condition = std::make_shared<CountingCondition>(false);
    eng::Json ads = AdsJson();
    ads["interstitialType"] = "Mediation";
    ads["interstitialStartDelay"] = 5;
    ads["interstitialInterval"] = 10;
    ads["autoShowInterstitial"] = true;
    double configuredAt = Now();
    Configure(ads, true, {condition});
    // The automatic interstitial asks the conditions only once the pacing time has passed.
    StepFor(4.9);
    EXPECT_EQ(condition->asked, 0);
    StepFor(0.2);
    EXPECT_EQ(condition->asked, 1);
    ASSERT_LT(Now() - configuredAt, 5.2);
    std::vector<bool> manual;
    ADS::ShowInterstitial(Collect(manual), false);
    Step();
    EXPECT_EQ(manual, (std::vector<bool>{false}));
    EXPECT_EQ(condition->asked, 1) << "paced: the list is not asked";
    StepFor(9.6);
    EXPECT_EQ(condition->asked, 1);
    StepFor(0.4);
    EXPECT_EQ(condition->asked, 2);
    // A displayed interstitial restarts the pacing.
    StepFor(5);
    // Raised by hand because the mediation provider refuses interstitials and would not display
    // one itself.
    ADSCallback::RaiseAdDisplayed(AdProviderType::Mediation, AdvertisementType::Interstitial);
    StepFor(9.8);
    EXPECT_EQ(condition->asked, 2);
    StepFor(0.4);
    EXPECT_EQ(condition->asked, 3);
}

TEST_F(AdsTest, OnlyTheFirstConfigureCounts) {
    Configure();
    auto first = ADS::Setting();
    auto other = MonetizationSettingSO::Create(AdsSettingSO::FromJson(eng::Json::object()));
    ADS::Configure(other);
    EXPECT_EQ(ADS::Setting(), first);
    EXPECT_TRUE(ADS::IsProviderActive(AdProviderType::Mediation));
    EXPECT_TRUE(h->Find(AdsEventDispatcher::OBJECT_NAME) == nullptr) << "the dispatcher is hidden";
    EXPECT_TRUE(Executor::IsInitialized());
}

// Null ads settings must still lead to answers. Both requests share one vector, so two false
// values mean that each was answered once.
TEST_F(AdsTest, WithoutAdsSettingsRequestsAreRefused) {
    auto monetization = MonetizationSettingSO::Create(nullptr);
    Monetization::Configure(monetization);
    ADS::Configure(monetization);
    ADS::ShowRewardVideo(Collect(results));
    ADS::ShowInterstitial(Collect(results));
    EXPECT_FALSE(ADS::IsWaitingForRewardVideo());
    Step();
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

// A drain runs only what was queued before it began. Were new actions run in the same drain, one
// that queues itself again would never let the frame end.
TEST_F(AdsTest, AnActionQueuedWhileTheQueueRunsWaitsForTheNextFrame) {
    Configure();
    std::vector<std::string> ran;
    ADS::CallEventInMainThread([&] {
        ran.push_back("first");
        ADS::CallEventInMainThread([&] { ran.push_back("second"); });
    });
    ADS::CallEventInMainThread({});
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

// The exception is caught per action and logged, so the action queued after it still runs in the
// same frame.
TEST_F(AdsTest, AThrowingQueuedActionLeavesTheOthersToRun) {
    Configure();
    std::vector<std::string> ran;
    ADS::CallEventInMainThread([] { throw std::runtime_error("broken"); });
    ADS::CallEventInMainThread([&] { ran.push_back("after"); });
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(Logs().Contains("broken"));
}

} // namespace
