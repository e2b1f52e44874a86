#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/Sdk.h"
#include "services/ads/MediationReward.h"
#include "tests/game/services/platform/PlatformFixture.h"

namespace {

using Load = sdk::AdMediationStandIn::LoadOutcome;
using Show = sdk::AdMediationStandIn::ShowOutcome;
constexpr const char* UNIT = "reward-unit";

Load LoadOf(Load::Kind kind) {
    Load outcome;
    outcome.kind = kind;
    return outcome;
}

Show ShowOf(Show::Kind kind, int deliveries = 1) {
    Show outcome;
    outcome.kind = kind;
    outcome.deliveries = deliveries;
    return outcome;
}

class MediationChannelTest : public PlatformFixture {
protected:
    // The channel is registered before it is returned, because the results of its loads and shows
    // reach it as SDK events. Passing true for validate switches on the network check ahead of a
    // load.
    std::shared_ptr<MediationReward> MakeChannel(int maxAttempts, bool validate = false) {
        auto ads = AdsSettingSO::FromJson(eng::Json{{"loadAdsMaxAttempts", maxAttempts}});
        auto channel = std::make_shared<MediationReward>(MonetizationSettingSO::Create(ads, validate));
        channel->RegisterEvents();
        return channel;
    }
    sdk::AdMediationStandIn& Mediation() { return StandIns().mediation; }
    int Loads() { return Mediation().Recorder().Count("load"); }

    /// Steps for `seconds`, noting the game time of every load the SDK receives.
    std::vector<double> LoadTimesDuring(double seconds) {
        std::vector<double> times;
        // Loads sent earlier are not listed, so after a direct Load the result holds just the
        // retries. The loop below counts 60 frames to a second.
        int seen = Loads();
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            Step();
            for (; seen < Loads(); ++seen)
                times.push_back(Now());
        }
        return times;
    }
    // Turns points in time into pauses: start 0 with times 1, 3 and 7 gives 1, 2 and 4.
    static std::vector<double> Gaps(double start, const std::vector<double>& times) {
        std::vector<double> gaps;
        for (double t : times) {
            gaps.push_back(t - start);
            start = t;
        }
        return gaps;
    }
};

TEST_F(MediationChannelTest, FailedLoadsAreRetriedAfterGrowingPausesUpToTheLimit) {
    struct Case {
        int maxAttempts;
        std::vector<double> pauses;
    };
    // The limit counts retries, not the first load. With 3, the retries come about 1, 3 and 7 s
    // after the start, all inside the 10 s window; with 0, the first failure is final.
    for (const Case& c : {Case{3, {1, 2, 4}}, Case{1, {1}}, Case{0, {}}}) {
        Mediation().LoadScript().SetFallback(LoadOf(Load::Kind::Failed));
        auto channel = MakeChannel(c.maxAttempts);
        double start = Now();
        channel->Load(UNIT);
        std::vector<double> retries = LoadTimesDuring(10);
        ASSERT_EQ(retries.size(), c.pauses.size()) << "limit " << c.maxAttempts;
        // Each pause runs from the failure, which arrives a frame after its load.
        std::vector<double> gaps = Gaps(start, retries);
        for (size_t i = 0; i < gaps.size(); ++i)
            EXPECT_NEAR(gaps[i], c.pauses[i], 0.05) << "limit " << c.maxAttempts << " retry " << i;
        EXPECT_FALSE(channel->IsLoading());
        // The next round uses the same unit and SDK, so this channel has to stop reacting to them
        // first.
        channel->UnregisterEvents();
    }
}

TEST_F(MediationChannelTest, ASuccessfulLoadResetsTheAttemptCounter) {
    Mediation().LoadScript().Push(LoadOf(Load::Kind::Failed));
    Mediation().LoadScript().Push(LoadOf(Load::Kind::Failed));
    auto channel = MakeChannel(3);
    channel->Load(UNIT);
    EXPECT_EQ(LoadTimesDuring(4).size(), 2u);
    EXPECT_EQ(channel->LoadAttempts(), 0);
    EXPECT_TRUE(channel->IsLoad(UNIT));
    // A later failure of the same unit waits one second again.
    double failedAt = Now();
    // Raised without a load in progress. Had the counter stayed at two failures, the next pause
    // would be 4 s and fall outside the 2 s window below.
    Mediation().Events(sdk::AdFormat::Rewarded).loadFailed.Raise(UNIT, sdk::AdError{1, "expired"});
    std::vector<double> retries = LoadTimesDuring(2);
    ASSERT_EQ(retries.size(), 1u);
    EXPECT_NEAR(retries[0] - failedAt, 1, 0.05);
}

TEST_F(MediationChannelTest, ALoadWhileOneIsWithTheSdkDoesNothing) {
    Mediation().LoadScript().Push(LoadOf(Load::Kind::Never));
    auto channel = MakeChannel(3);
    channel->Load(UNIT);
    channel->Load(UNIT);
    Step(10);
    EXPECT_EQ(Loads(), 1);
    EXPECT_TRUE(channel->IsLoading());
}

TEST_F(MediationChannelTest, AFailedNetworkCheckStopsTheLoadUntilTheNextRequest) {
    Offline();
    auto channel = MakeChannel(3, true);
    channel->Load(UNIT);
    // Unlike a failed load, a failed check is not retried: five seconds would cover the 1 s and 2
    // s pauses. Loading is also over, which lets the next Load start afresh.
    Step(5 * 60);
    EXPECT_EQ(Loads(), 0);
    EXPECT_TRUE(channel->IsNetworkOnce());
    EXPECT_FALSE(channel->IsLoading());

    Online();
    channel->Load(UNIT);
    ASSERT_TRUE(StepUntil([&] { return channel->IsLoad(UNIT); }));
    EXPECT_EQ(Loads(), 1);
    EXPECT_FALSE(channel->IsNetworkOnce());
}

TEST_F(MediationChannelTest, UnregisteringStopsAPendingRetry) {
    Mediation().LoadScript().SetFallback(LoadOf(Load::Kind::Failed));
    auto channel = MakeChannel(3);
    channel->Load(UNIT);
    // The failure arrives a frame after the load, so two frames leave a retry waiting. The three
    // seconds further down would cover its 1 s pause.
    Step(2);
    channel->UnregisterEvents();
    Step(3 * 60);
    EXPECT_EQ(Loads(), 1);
}

TEST_F(MediationChannelTest, EachShowEndsInExactlyOneOutcome) {
    struct Case {
        std::string name;
        Show script;
        sdk::ScriptedAdPresenter::Outcome presenter;
        bool loaded;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"watched", Show{}, sdk::ScriptedAdPresenter::Outcome::Watched, true, "success"},
        {"closed early", Show{}, sdk::ScriptedAdPresenter::Outcome::Skipped, true, "failure"},
        {"not ready", Show{}, sdk::ScriptedAdPresenter::Outcome::Watched, false, "failure"},
        {"hidden twice", ShowOf(Show::Kind::Rewarded, 2), sdk::ScriptedAdPresenter::Outcome::Watched, true,
         "success"},
        {"show throws", ShowOf(Show::Kind::Throw), sdk::ScriptedAdPresenter::Outcome::Watched, true,
         "failure"},
    };
    for (const Case& c : cases) {
        auto channel = MakeChannel(0);
        if (c.loaded) {
            channel->Load(UNIT);
            ASSERT_TRUE(StepUntil([&] { return channel->IsLoad(UNIT); })) << c.name;
        }
        Mediation().ShowScript().Push(c.script);
        Mediation().ScriptedPresenter().Script().Push(sdk::ScriptedAdPresenter::Step{c.presenter, {}});
        std::vector<std::string> outcomes;
        channel->Show(
            UNIT, [&] { outcomes.push_back("success"); }, [&] { outcomes.push_back("failure"); });
        Step(30);
        EXPECT_EQ(outcomes, (std::vector<std::string>{c.expected})) << c.name;
        // The reward flag is down again once the show is over, so it cannot turn a later skipped
        // ad into a success.
        EXPECT_FALSE(channel->HasReceivedReward()) << c.name;
        channel->UnregisterEvents();
    }
}

} // namespace
