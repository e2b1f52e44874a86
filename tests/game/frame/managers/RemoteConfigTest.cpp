#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/async/TimeoutException.h"
#include "engine/base/Platform.h"
#include "engine/testing/Harness.h"
#include "frame/managers/RemoteConfig.h"
#include "frame/managers/VersionUpdateChecker.h"
#include "sdk/AppAnalyticsStandIn.h"
#include "sdk/PushStandIn.h"
#include "sdk/RemoteConfigStandIn.h"
#include "tests/game/TestWorld.h"

namespace {

class RemoteConfigTest : public TestWorld {
protected:
    // Version 1.2.9 counts as installed unless a test sets another; the remote versions in the
    // tests below are chosen around it.
    RemoteConfigTest() : TestWorld(eng::Harness::Options{}) { eng::Platform::SetAppVersion("1.2.9"); }
    ~RemoteConfigTest() override { client.reset(); }

    /// Fetches answer with these remote values.
    void Remote(sdk::Properties values) {
        sdk::RemoteConfigStandIn::FetchOutcome outcome;
        outcome.kind = sdk::RemoteConfigStandIn::FetchOutcome::Kind::Succeed;
        outcome.values = std::move(values);
        remote.FetchScript().SetFallback(outcome);
    }
    // For outcomes that bring no values. As a fallback it answers every fetch, so the retries end
    // the same way as the first attempt.
    void FetchesEnd(sdk::RemoteConfigStandIn::FetchOutcome::Kind kind) {
        sdk::RemoteConfigStandIn::FetchOutcome outcome;
        outcome.kind = kind;
        remote.FetchScript().SetFallback(outcome);
    }

    sdk::RemoteConfigStandIn remote;
    sdk::AppAnalyticsStandIn app;
    sdk::PushStandIn push;
    std::unique_ptr<RemoteConfig> client = std::make_unique<RemoteConfig>(remote, app, push);
};

struct VersionCase {
    const char* remote;
    const char* installed;
    bool needed;
};

// Readable case names in the test list (the default prints the pointers' bytes).
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << "remote '" << c.remote << "' installed '" << c.installed << "'";
}

class NeedUpdateTest : public RemoteConfigTest, public ::testing::WithParamInterface<VersionCase> {};

// The remote version is supplied as a default, so NeedUpdate can be asked without Initialize or
// any fetch.
TEST_P(NeedUpdateTest, ComparesThreeNumbers) {
    eng::Platform::SetAppVersion(GetParam().installed);
    remote.SetDefaults({{RemoteConfig::VERSION_KEY, GetParam().remote}});
    EXPECT_EQ(client->NeedUpdate(), GetParam().needed);
}

// The first part that differs decides. As text, "1.2.10" would sort before "1.2.9", but as numbers
// 10 is above 9 and an update is needed. Quotes and outer spaces are dropped before parsing. "1.3"
// counts as 1.3.0, and "1.x.5" counts as 1.0.5, which is still above 1.0.4.
INSTANTIATE_TEST_SUITE_P(Cases, NeedUpdateTest,
                         ::testing::Values(VersionCase{"1.2.10", "1.2.9", true},   // numbers, not text
                                           VersionCase{"1.2.10", "1.10.0", false}, //
                                           VersionCase{"1.2.9", "1.2.9", false},   // equal
                                           VersionCase{"2.0.0", "1.9.9", true},    //
                                           VersionCase{"1.9.9", "2.0.0", false},   //
                                           VersionCase{"1.3.0", "1.2.99", true},   //
                                           VersionCase{"\"1.2.10\"", "1.2.9", true},
                                           VersionCase{"  \"1.2.10\" ", "1.2.9", true},
                                           VersionCase{"", "1.0.0", false},       // the default: no update
                                           VersionCase{"1.3", "1.2.9", true},     // a missing part is 0
                                           VersionCase{"1.x.5", "1.0.4", true})); // a non-number is 0

TEST_F(RemoteConfigTest, NeedUpdateLogsBothVersionsAndKeepsTheRemoteText) {
    remote.SetDefaults({{RemoteConfig::VERSION_KEY, "\"1.2.10\""}});
    client->NeedUpdate();
    EXPECT_EQ(VersionUpdateChecker::Version(), "1.2.10");
    EXPECT_TRUE(h->Logs().ContainsExact(
        "[RemoteConfig] NeedUpdate(): RemoteVersion is 1.2.10, LocalVersion is 1.2.9"));
}

TEST_F(RemoteConfigTest, ForcedUpdateIsRecordedAndKeptForTheProcess) {
    Remote({{"AOS_Version", "1.2.10"}, {"ForceUpdate", true}});
    client->Initialize();
    ASSERT_TRUE(h->StepUntil([&] { return client->Initialized(); }, 30));
    EXPECT_TRUE(h->Logs().InOrder({"SUCCESS?", "SUCCESS", "need update o"}));
    EXPECT_TRUE(VersionUpdateChecker::IsSet());
    EXPECT_EQ(VersionUpdateChecker::Type(), VersionUpdateChecker::UpdateType::Force);

    // The second client fetches a newer version without the force flag, yet the recorded type
    // stays Force: once an update is forced, a later answer cannot weaken it within the process.
    RemoteConfig later(remote, app, push);
    Remote({{"AOS_Version", "1.2.11"}, {"ForceUpdate", false}});
    later.Initialize();
    ASSERT_TRUE(h->StepUntil([&] { return later.Initialized(); }, 30));
    EXPECT_EQ(VersionUpdateChecker::Type(), VersionUpdateChecker::UpdateType::Force);
}

TEST_F(RemoteConfigTest, EqualVersionNeedsNoUpdate) {
    // The force flag is on, but with 1.2.9 on both sides it has no effect: nothing is recorded and
    // the type reads Optional.
    Remote({{"AOS_Version", "1.2.9"}, {"ForceUpdate", true}});
    client->Initialize();
    ASSERT_TRUE(h->StepUntil([&] { return client->Initialized(); }, 30));
    EXPECT_TRUE(h->Logs().Contains("need update x"));
    EXPECT_FALSE(VersionUpdateChecker::IsSet());
    EXPECT_EQ(VersionUpdateChecker::Type(), VersionUpdateChecker::UpdateType::Optional);
}

TEST_F(RemoteConfigTest, FailedFetchesAreRetriedSixTimesInAll) {
    FetchesEnd(sdk::RemoteConfigStandIn::FetchOutcome::Kind::Fail);
    client->Initialize();
    // With about half a second between attempts, six of them are over after some 2.5 s, so five
    // seconds would also reveal a seventh. The first attempt counts towards the six.
    h->Advance(5);
    EXPECT_EQ(remote.Recorder().Count("fetch"), RemoteConfig::ATTEMPTED_MAX);
    EXPECT_EQ(h->Logs().Count("[RemoteConfig] OnFetched(): Fetch encountered an error."), 6);
    EXPECT_EQ(RemoteConfig::Attempted(), 6);
    EXPECT_FALSE(client->Initialized());
}

TEST_F(RemoteConfigTest, CancelledFetchIsRetriedAfterHalfASecond) {
    FetchesEnd(sdk::RemoteConfigStandIn::FetchOutcome::Kind::Cancel);
    client->Initialize();
    // Two frames let the first fetch end but are too short for the retry, which proves that there
    // is a pause. The 0.6 s below then carry the clock past it.
    h->Step(2);
    EXPECT_EQ(h->Logs().Count("[RemoteConfig] OnFetched(): Fetch canceled."), 1);
    EXPECT_EQ(remote.Recorder().Count("fetch"), 1);
    h->Advance(0.6);
    EXPECT_EQ(remote.Recorder().Count("fetch"), 2);
}

TEST_F(RemoteConfigTest, ADestroyedClientStopsRetrying) {
    FetchesEnd(sdk::RemoteConfigStandIn::FetchOutcome::Kind::Fail);
    client->Initialize();
    h->Step(2);
    // Destroyed during the pause before the retry. The pending retry must not touch the dead
    // client, and the two seconds that follow would be enough for several attempts.
    client.reset();
    h->Advance(2);
    EXPECT_EQ(remote.Recorder().Count("fetch"), 1);
}

TEST_F(RemoteConfigTest, AppServicesInitCompletesWithoutLoggingTheToken) {
    auto task = client->AppServicesInit();
    ASSERT_TRUE(h->StepUntil([&] { return task.IsDone(); }, 60));
    EXPECT_EQ(task.Status(), eng::TaskStatus::Succeeded);
    EXPECT_TRUE(client->AbInitialized());
    // Checked first, because searching the log for an empty token would say nothing about whether
    // the token was written there.
    EXPECT_FALSE(push.Token().empty());
    EXPECT_FALSE(h->Logs().Contains(push.Token()));
    EXPECT_TRUE(h->Logs().Contains("[RemoteConfig] Received a push registration token"));

    push.DeliverMessage({"m1", "sender-7", "title", "body"});
    h->Step(2);
    EXPECT_TRUE(h->Logs().Contains("Received a new message from: sender-7"));

    // A repeated call returns a task that is already done and starts no second fetch.
    auto again = client->AppServicesInit();
    EXPECT_TRUE(again.IsDone());
    EXPECT_EQ(remote.Recorder().Count("fetch"), 1);
}

TEST_F(RemoteConfigTest, AppServicesInitStopsWhenDependenciesAreMissing) {
    sdk::AppAnalyticsStandIn::CheckOutcome outcome;
    outcome.status = sdk::DependencyStatus::Missing;
    // Push scripts a single outcome for the dependency check. The start-up has to end there,
    // before any fetch is made.
    app.CheckScript().Push(outcome);
    auto task = client->AppServicesInit();
    ASSERT_TRUE(h->StepUntil([&] { return task.IsDone(); }, 60));
    EXPECT_FALSE(client->AbInitialized());
    EXPECT_TRUE(h->Logs().Contains(sdk::DependencyStatusName(sdk::DependencyStatus::Missing)));
    EXPECT_EQ(remote.Recorder().Count("fetch"), 0);
}

TEST_F(RemoteConfigTest, AppServicesInitTimesOutAfterThreeSeconds) {
    FetchesEnd(sdk::RemoteConfigStandIn::FetchOutcome::Kind::Never);
    auto task = client->AppServicesInit();
    // The two checks enclose the three-second limit: still waiting at 2.5 s, failed by 3.5 s.
    h->Advance(2.5);
    EXPECT_FALSE(task.IsDone());
    h->Advance(1);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Status(), eng::TaskStatus::Failed);
    // The task keeps its failure as an exception pointer, so it is rethrown here to check the
    // type.
    EXPECT_THROW(std::rethrow_exception(task.Error()), eng::TimeoutException);
    EXPECT_FALSE(client->AbInitialized());
}

} // namespace
