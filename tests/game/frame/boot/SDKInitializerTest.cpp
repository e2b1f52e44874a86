// The SDK start-up step: waits with retries, the loading steps it counts and the advertising id it stores.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/KeyValueStore.h"
#include "engine/core/Time.h"
#include "frame/assets/ResourceManager.h"
#include "frame/boot/LocalizationInitializer.h"
#include "frame/boot/ResourcesInitializer.h"
#include "frame/boot/SDKInitializer.h"
#include "frame/managers/LocalizationManager.h"
#include "tests/game/frame/boot/BootFixture.h"

namespace {

/// An SDK that reports ready a number of seconds after its start call, or never.
struct FakeSdk {
    std::string name;
    // Seconds from the start call until ready. Empty means that the start call never makes it
    // ready.
    std::optional<double> readyAfter;
    // Reports ready with no start call at all, as if something else had already started the SDK.
    bool readyBefore = false;
    int initCalls = 0;
    // Negative until the start call runs, which keeps readyAfter from counting before then.
    double startedAt = -1;

    StartupSdk Startup() {
        // The callbacks capture this, so the fake must stay at the same address for as long as the
        // returned StartupSdk is used.
        return {name,
                [this] {
                    ++initCalls;
                    startedAt = eng::Time::TimeSinceStart();
                },
                [this] {
                    if (readyBefore) return true;
                    // The tiny slack absorbs rounding: frame times that add up to a hair less than
                    // the delay still count as ready.
                    return readyAfter && startedAt >= 0 &&
                           eng::Time::TimeSinceStart() - startedAt >= *readyAfter - 1e-9;
                }};
    }
};

class SDKInitializerTest : public BootFixture {
protected:
    SDKInitializerTest() {
        eng::SceneManager::Register("SDKInitializerTest", [](eng::Scene&) {});
        EXPECT_TRUE(h->LoadScene("SDKInitializerTest"));
    }

    /// Runs the task to its end, at most `seconds`; its result.
    template <class T> std::optional<T> Await(eng::Task<T> task, double seconds) {
        // The wrapper coroutine writes into this local through a reference while StepUntil drives
        // the frames. An empty result means the time ran out, so `seconds` has to be larger than
        // the longest wait the task can make.
        std::optional<T> result;
        auto run = [&](eng::Task<T> t) -> eng::Task<> { result = co_await std::move(t); };
        run(std::move(task)).Forget("test await");
        StepUntil([&] { return result.has_value(); }, seconds);
        return result;
    }
};

TEST_F(SDKInitializerTest, WaitsUpToThreeTimesForAnSdkThatStartsLateOrNever) {
    struct Case {
        const char* name;
        FakeSdk sdk;
        bool ready;
        int timeouts;
        int initCalls;
        bool initLog;
    };
    // Slow is ready at 7 s: the first wait gives up after about 5 s, which logs one timeout, and
    // the second succeeds about 2 s later. Early is ready unstarted, so its initialize callback is
    // never called and no "Initializing..." line appears.
    const std::vector<Case> cases = {
        {"ready at once", {"Quick", 0.0}, true, 0, 1, true},
        {"ready within the second wait", {"Slow", 7.0}, true, 1, 1, true},
        {"ready before its turn", {"Early", std::nullopt, true}, true, 0, 0, false},
        {"never ready", {"Silent", std::nullopt}, false, 3, 1, true},
    };
    // Taken by value because the fake changes as it runs. The callbacks then point into this copy,
    // which lives until the end of the pass.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        Logs().Clear();
        StartupSdk sdk = c.sdk.Startup();
        const double start = eng::Time::TimeSinceStart();
        std::optional<bool> ready =
            Await(SDKInitializer::WaitUntilWithRetry(sdk.initialize, sdk.isReady, sdk.name), 20);
        ASSERT_TRUE(ready.has_value());
        EXPECT_EQ(*ready, c.ready);
        // A retry only waits again and does not start the SDK again: Silent times out three times
        // with a single start call.
        EXPECT_EQ(c.sdk.initCalls, c.initCalls);
        EXPECT_EQ(Logs().Count("timed out. (Waiting...)"), c.timeouts);
        EXPECT_EQ(Logs().ContainsExact("[" + c.sdk.name + "] Initializing..."), c.initLog);
        for (int attempt = 1; attempt <= c.timeouts; ++attempt)
            EXPECT_TRUE(Logs().ContainsExact("[" + c.sdk.name + "] Attempt " + std::to_string(attempt) +
                                             " timed out. (Waiting...)"));
        // Three waits of just over five seconds each.
        if (!c.ready) {
            EXPECT_NEAR(eng::Time::TimeSinceStart() - start, 15, 0.2);
        }
    }
}

TEST_F(SDKInitializerTest, EverySdkCountsOneLoadingStepWhetherItStartedOrNot) {
    // B is never ready and uses up its three waits, about 15 s, so the 30 s limit below leaves
    // room for the others.
    std::vector<FakeSdk> fakes = {{"A", 0.0}, {"B", std::nullopt}, {"C", 0.5}, {"D", 0.0}};
    std::vector<StartupSdk> sdks;
    // By reference, since each StartupSdk keeps the address of its fake. The vector must not grow
    // after this loop.
    for (auto& fake : fakes)
        sdks.push_back(fake.Startup());
    SDKInitializer step;
    step.SetSdks(sdks);
    std::optional<bool> ok = Await(step.FlowAsync(), 30);
    ASSERT_TRUE(ok.has_value());
    // An SDK that fails does not fail the step: the flow still returns true and the failure shows
    // only in the log.
    EXPECT_TRUE(*ok);
    EXPECT_EQ(MainInitializer::LoadingStep(), 4);
    EXPECT_FALSE(MainInitializer::CompletedWorkflow());
    EXPECT_TRUE(Logs().ContainsExact("B failed"));
    // The advertising id is fetched after the first SDK, and stored even when there is none.
    EXPECT_TRUE(Logs().InOrder({"Loading Step : 1", "[SDKInitializer] gaid run", "[B] Initializing...",
                                "Loading Step : 2", "Loading Step : 4"}));
    // Has and the "unset" fallback together tell a stored value from a key that was never written.
    EXPECT_TRUE(eng::KeyValueStore::Has(SDKInitializer::KEY_AD_ID));
    EXPECT_EQ(eng::KeyValueStore::GetString(SDKInitializer::KEY_AD_ID, "unset"), "");
}

TEST_F(SDKInitializerTest, AFailedAdvertisingIdLookupGivesTheEmptyText) {
    using Fetch = sdk::AdvertisingIdStandIn::FetchOutcome;
    StandIns().advertisingId.SetFakeId("device-id-1234");
    // The script covers one fetch only. Once it is used up, the second lookup below answers with
    // the fake id again.
    StandIns().advertisingId.FetchScript().Push(Fetch{Fetch::Kind::Fail, "service unavailable", {}});
    std::optional<std::string> id = Await(SDKInitializer::GetAndroidGAID(), 1);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, "");
    EXPECT_TRUE(Logs().ContainsExact("[SDKInitializer] GAID fetch failed: service unavailable"));

    id = Await(SDKInitializer::GetAndroidGAID(), 1);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, "device-id-1234");
    // The id is handed to the caller but must not appear in the log.
    EXPECT_FALSE(Logs().Contains("device-id-1234"));

    // A platform that never answers does not hold the start-up up.
    StandIns().advertisingId.FetchScript().Push(Fetch{Fetch::Kind::Never, {}, {}});
    const double start = eng::Time::TimeSinceStart();
    // One second more than the lookup's own timeout, so that it is the lookup and not the test
    // helper that ends the wait.
    id = Await(SDKInitializer::GetAndroidGAID(), SDKInitializer::GAID_TIMEOUT + 1);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, "");
    EXPECT_NEAR(eng::Time::TimeSinceStart() - start, SDKInitializer::GAID_TIMEOUT, 0.2);
    EXPECT_TRUE(Logs().Contains("[SDKInitializer] GAID fetch gave no answer within 5 s"));
}

TEST_F(SDKInitializerTest, TheLoadingStepLogsEachValueAndCompletesAtTheMaximum) {
    for (int step = 1; step <= 7; ++step) {
        MainInitializer::AdvanceLoadingStep();
        EXPECT_TRUE(Logs().ContainsExact("Loading Step : " + std::to_string(step)));
        EXPECT_EQ(MainInitializer::CompletedWorkflow(), step >= MainInitializer::LOADING_STEP_MAX) << step;
    }
    // Completion latches: the counter drops back to 2, below the maximum, and the workflow still
    // counts as completed.
    MainInitializer::SetLoadingStep(2);
    EXPECT_TRUE(MainInitializer::CompletedWorkflow());
}

TEST_F(SDKInitializerTest, TheManagerStepsWaitForTheirManagerAndCountOneStep) {
    ResourcesInitializer resources;
    LocalizationInitializer localization;
    // The orders put the SDK step (0) before the resources (3) and the resources before the
    // localization (5). The two flows below are awaited in that same sequence.
    EXPECT_EQ(resources.Workflow()->Order, 3);
    EXPECT_EQ(localization.Workflow()->Order, 5);
    EXPECT_EQ(SDKInitializer().Workflow()->Order, 0);
    // Reading the managers creates Main, whose managers start loading.
    std::optional<bool> first = Await(resources.FlowAsync(), 5);
    std::optional<bool> second = Await(localization.FlowAsync(), 5);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(*first && *second);
    EXPECT_TRUE(Main::Resource()->IsInitialized());
    EXPECT_TRUE(Main::Locale()->IsInitialized());
    // One step from each of the two flows.
    EXPECT_EQ(MainInitializer::LoadingStep(), 2);
}

} // namespace
