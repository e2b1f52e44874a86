#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "sdk/Sdk.h"
#include "services/platform/AttributionSdkComponent.h"
#include "services/platform/PlatformAppMetrics.h"
#include "services/platform/PlatformAttribution.h"
#include "services/platform/PlatformGameMetrics.h"
#include "services/platform/PlatformMediation.h"
#include "tests/game/services/platform/PlatformFixture.h"

namespace {

class PlatformFacadesTest : public PlatformFixture {
protected:
    /// Each facade's start, as the start-up step runs it: Initialize once, then poll Initialized.
    struct Facade {
        // Also part of an expected log line, where "SO" is appended, and compared by value to pick
        // out the attribution facade, so it must match the class name exactly.
        std::string name;
        // A plain function pointer, so it can be handed to StepUntil as the condition.
        bool (*initialized)();
        void (*initialize)(std::function<void()>);
    };
    static std::vector<Facade> Facades() {
        return {{"PlatformMediation", &PlatformMediation::Initialized, &PlatformMediation::Initialize},
                {"PlatformAppMetrics", &PlatformAppMetrics::Initialized, &PlatformAppMetrics::Initialize},
                {"PlatformAttribution", &PlatformAttribution::Initialized, &PlatformAttribution::Initialize},
                {"PlatformGameMetrics", &PlatformGameMetrics::Initialized, &PlatformGameMetrics::Initialize}};
    }
};

TEST_F(PlatformFacadesTest, TheShippedAssetsStartAllFourServicesThroughTheirStandIns) {
    sdk::SdkSettings keys;
    keys.attributionApiKey = "key-from-untracked-file";
    keys.attributionApiSecret = "secret-from-untracked-file";
    PlatformSdkSettings::Set(keys);
    PlatformServiceSO::LoadShippedAssets();
    for (const Facade& facade : Facades()) {
        EXPECT_FALSE(facade.initialized()) << facade.name;
        // An empty callback is valid: the start must complete without calling it. The facades
        // start one after another, each ready before the next begins.
        facade.initialize({});
        EXPECT_TRUE(StepUntil(facade.initialized, 5.5)) << facade.name;
    }
    EXPECT_TRUE(StandIns().attribution.HasApiKey());
    EXPECT_TRUE(StandIns().attribution.HasApiSecret());
    EXPECT_FALSE(Logs().Contains("key-from-untracked-file")) << "keys are never logged";
    // The record is a pointer that can be null, so the assertion below must come before its
    // properties are read.
    const sdk::CallRecord* start = StandIns().attribution.Recorder().Last("start");
    ASSERT_NE(start, nullptr);
    // The shipped game keeps the SDK's own logging off.
    EXPECT_EQ(start->properties["log_enabled"], false);
    EXPECT_EQ(start->properties["log_level"], 3);
    EXPECT_TRUE(StandIns().appAnalytics.CollectionEnabled());
    EXPECT_TRUE(StandIns().appAnalytics.CrashReportsEnabled());
    EXPECT_TRUE(StandIns().appAnalytics.UncaughtExceptionsFatal());
    // The SDK objects are built from their templates and kept across scene loads.
    for (const char* name : {"[Platform] GameMetrics", "[Platform] Attribution"}) {
        eng::GameObject* object = eng::GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->GetScene(), eng::SceneManager::PersistentScene()) << name;
    }
    EXPECT_TRUE(Logs().Errors().empty());
}

TEST_F(PlatformFacadesTest, ANeverReadySdkLeavesItsFacadeNotStarted) {
    // A fallback applies to every start that has no queued outcome, whereas Push, used in later
    // tests, supplies one outcome for one start.
    StandIns().mediation.StartScript().SetFallback({sdk::AdMediationStandIn::StartOutcome::Kind::Never, {}});
    StandIns().appAnalytics.CheckScript().SetFallback(
        {sdk::AppAnalyticsStandIn::CheckOutcome::Kind::Never, sdk::DependencyStatus::Available, {}});
    StandIns().attribution.StartScript().SetFallback(
        {sdk::AttributionStandIn::StartOutcome::Kind::Never, {}});
    StandIns().gameMetrics.FailNextStart();
    PlatformServiceSO::LoadShippedAssets();
    // One counter serves all four callbacks, so a single stray completion from any facade would
    // make it non-zero.
    int completions = 0;
    for (const Facade& facade : Facades())
        facade.initialize([&] { ++completions; });
    // The start-up step's three waits of just over 5 s each.
    StepFor(15.5);
    for (const Facade& facade : Facades())
        EXPECT_FALSE(facade.initialized()) << facade.name;
    EXPECT_EQ(completions, 0);
    // An SDK that does not answer is not treated as an error: the wait leaves nothing in the error
    // log.
    EXPECT_TRUE(Logs().Errors().empty());
}

TEST_F(PlatformFacadesTest, WithoutARegisteredAssetNothingStarts) {
    for (const Facade& facade : Facades()) {
        // Cleared for each facade, so that the ordered messages below cannot be satisfied by the
        // previous one's output.
        Logs().Clear();
        bool called = false;
        facade.initialize([&] { called = true; });
        Step(3);
        EXPECT_FALSE(facade.initialized()) << facade.name;
        EXPECT_FALSE(called) << facade.name;
        // The generic null reference message comes first, then a Korean line saying that the named
        // asset could be neither found nor created.
        EXPECT_TRUE(Logs().InOrder({"PlatformSingleton reference is null",
                                    facade.name + "SO 인스턴스를 찾거나 생성할 수 없습니다."}))
            << facade.name;
    }
    Logs().Clear();
    // The query tolerates a missing asset and answers false, while Initialize reports it.
    EXPECT_FALSE(PlatformMediation::Initialized());
    EXPECT_TRUE(Logs().Lines().empty()) << "asking whether it started logs nothing";
}

TEST_F(PlatformFacadesTest, TheLastEnabledAssetWins) {
    auto first = PlatformMediationSO::FromJson(eng::Json{{"isVerboseLog", true}});
    auto second = PlatformMediationSO::FromJson(eng::Json{{"isVerboseLog", false}});
    first->Enable();
    second->Enable();
    EXPECT_EQ(PlatformSingletonSO<PlatformMediationSO>::Ref(), second);
    // Registration does not keep the asset alive: dropping this pointer frees it. The first asset
    // is still alive and was enabled too, yet the lookup does not fall back to it.
    second.reset();
    EXPECT_EQ(PlatformSingletonSO<PlatformMediationSO>::Find(), nullptr) << "a freed asset is not found";
}

TEST_F(PlatformFacadesTest, MediationLoggingAndTestDevices) {
    struct Case {
        std::string name;
        eng::Json asset;
        bool developmentVerbose;
        bool verbose;
        size_t testDevices;
    };
    // Verbose is on when either the asset or the development settings ask for it. Test devices
    // from both sources add up: in the last case one from the asset plus two from the settings
    // gives 3.
    const std::vector<Case> cases = {
        {"quiet", eng::Json{{"testDeviceMap", eng::Json::object()}}, false, false, 0},
        {"verbose asset", eng::Json{{"isVerboseLog", true}, {"testDeviceMap", {{"pixel", "id-1"}}}}, false,
         true, 1},
        {"development settings", eng::Json{{"testDeviceMap", {{"pixel", "id-1"}}}}, true, true, 3},
    };
    for (const Case& c : cases) {
        sdk::Sdk::Reset();
        PlatformMediationSO::ResetForTests();
        sdk::SdkSettings keys;
        keys.verboseLogging = c.developmentVerbose;
        if (c.developmentVerbose) keys.mediationTestDeviceIds = {"id-2", "id-3"};
        PlatformSdkSettings::Set(keys);
        auto asset = PlatformMediationSO::FromJson(c.asset);
        asset->Enable();
        PlatformMediation::Initialize();
        // Read without stepping a frame: the SDK call is made inside Initialize itself, and
        // readiness follows later.
        const sdk::CallRecord* start = StandIns().mediation.Recorder().Last("initialize");
        ASSERT_NE(start, nullptr) << c.name;
        EXPECT_EQ(start->properties["verbose"], c.verbose) << c.name;
        EXPECT_EQ(start->properties["test_device_count"], c.testDevices) << c.name;
        // A quiet start must pass the extra parameter that silences the SDK, as the string "true"
        // and not a boolean. A verbose start passes no extra parameters.
        if (c.verbose) {
            EXPECT_TRUE(start->properties["extra_parameters"].empty()) << c.name;
        } else {
            EXPECT_EQ(start->properties["extra_parameters"]["disable_all_logs"], "true") << c.name;
        }
        EXPECT_TRUE(StepUntil(&PlatformMediation::Initialized)) << c.name;
        EXPECT_FALSE(Logs().Contains("id-1")) << "advertising ids are never logged";
    }
}

TEST_F(PlatformFacadesTest, ConsentFinishesBeforeTheMediationStartCompletes) {
    using Consent = sdk::AdMediationStandIn::ConsentOutcome;
    struct Case {
        std::string name;
        bool gdprSwitch;
        sdk::ConsentRegion region;
        Consent consent;
        bool asked;
    };
    // The consent dialog is expected when the switch is on and the region is Gdpr; either one
    // alone is not enough. The last two rows differ in how the dialog ends, and both must still
    // let the start complete.
    const std::vector<Case> cases = {
        {"switch off", false, sdk::ConsentRegion::Gdpr, Consent{}, false},
        {"outside the region", true, sdk::ConsentRegion::Elsewhere, Consent{}, false},
        {"shown", true, sdk::ConsentRegion::Gdpr, Consent{Consent::Kind::Completed, sdk::Delay::Frames(30)},
         true},
        {"failed", true, sdk::ConsentRegion::Gdpr, Consent{Consent::Kind::Failed, sdk::Delay::Frames(30)},
         true},
    };
    for (const Case& c : cases) {
        sdk::Sdk::Reset();
        PlatformMediationSO::ResetForTests();
        Logs().Clear();
        StandIns().mediation.SetConfiguration({c.region, "DE"});
        // Queued before Initialize, because the start may take its outcome from the script as soon
        // as the SDK is up.
        StandIns().mediation.ConsentScript().Push(c.consent);
        auto asset = PlatformMediationSO::FromJson(eng::Json{{"isInitGdpr", c.gdprSwitch}});
        asset->Enable();
        int completions = 0;
        PlatformMediation::Initialize([&] { ++completions; });
        // Waits for the SDK's own flag instead of the facade's, to catch the gap in which the SDK
        // is ready but consent is still open.
        ASSERT_TRUE(StepUntil([&] { return StandIns().mediation.IsInitialized(); })) << c.name;
        EXPECT_EQ(StandIns().mediation.Recorder().Count("consent_flow"), c.asked ? 1 : 0) << c.name;
        if (c.asked) {
            EXPECT_FALSE(PlatformMediation::Initialized()) << c.name << ": no ad loads before consent";
            // Half of the dialog's 30 frames, so the facade is checked once more while the dialog
            // is still running.
            Step(15);
            EXPECT_FALSE(PlatformMediation::Initialized()) << c.name;
        }
        EXPECT_TRUE(StepUntil(&PlatformMediation::Initialized)) << c.name;
        // A failed dialog also completes the start, once, so a consent error does not block the
        // caller.
        EXPECT_EQ(completions, 1) << c.name;
        // Tested before the asked branch, because the failed case has asked set as well and would
        // otherwise be checked for the success message.
        if (c.consent.kind == Consent::Kind::Failed) {
            EXPECT_TRUE(Logs().Contains("Failed to show CMP dialog: consent flow failed")) << c.name;
        } else if (c.asked) {
            EXPECT_TRUE(Logs().Contains("CMP dialog shown successfully.")) << c.name;
        }
    }
}

TEST_F(PlatformFacadesTest, OnlyTheAttributionStartCallsALateCallbackAtOnce) {
    PlatformServiceSO::LoadShippedAssets();
    for (const Facade& facade : Facades()) {
        facade.initialize({});
        ASSERT_TRUE(StepUntil(facade.initialized, 5.5)) << facade.name;
    }
    // Lets anything still pending from the first starts settle before the late callbacks are
    // counted.
    Step(2);
    for (const Facade& facade : Facades()) {
        int calls = 0;
        facade.initialize([&] { ++calls; });
        // Checked before stepping: the attribution facade calls back inside Initialize, while the
        // other three drop the late callback.
        EXPECT_EQ(calls, facade.name == "PlatformAttribution" ? 1 : 0) << facade.name;
        Step(3);
        // The extra frames show that no callback was merely postponed and that the attribution one
        // is not repeated.
        EXPECT_EQ(calls, facade.name == "PlatformAttribution" ? 1 : 0) << facade.name;
    }
    EXPECT_EQ(StandIns().mediation.Recorder().Count("initialize"), 1) << "a started SDK is not started again";
}

TEST_F(PlatformFacadesTest, AppMetricsStartsOnlyWithItsDependenciesAvailable) {
    using Check = sdk::AppAnalyticsStandIn::CheckOutcome;
    StandIns().appAnalytics.CheckScript().Push(
        Check{Check::Kind::Answer, sdk::DependencyStatus::Missing, {}});
    StandIns().appAnalytics.CheckScript().Push(
        Check{Check::Kind::CheckFails, sdk::DependencyStatus::Available, {}});
    auto asset = PlatformAppMetricsSO::FromJson(eng::Json{{"useCrashReports", false}});
    asset->Enable();
    int completions = 0;
    PlatformAppMetrics::Initialize([&] { ++completions; });
    Step(3);
    EXPECT_FALSE(PlatformAppMetrics::Initialized());
    EXPECT_TRUE(Logs().Contains("Could not resolve all AppMetrics dependencies: Missing"));
    // An unsuccessful check leaves the facade free to start again; nothing has to be reset in
    // between.
    PlatformAppMetrics::Initialize([&] { ++completions; });
    Step(3);
    EXPECT_FALSE(PlatformAppMetrics::Initialized()) << "a failed check leaves it not started, silently";
    PlatformAppMetrics::Initialize([&] { ++completions; });
    ASSERT_TRUE(StepUntil(&PlatformAppMetrics::Initialized));
    // Three starts shared this counter, so the two unsuccessful ones did not call back, not even
    // once the third succeeded.
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(asset->App().has_value());
    // Switching crash reports off also stops uncaught exceptions from being reported as fatal, but
    // leaves analytics collection on.
    EXPECT_FALSE(StandIns().appAnalytics.CrashReportsEnabled());
    EXPECT_FALSE(StandIns().appAnalytics.UncaughtExceptionsFatal());
    EXPECT_TRUE(StandIns().appAnalytics.CollectionEnabled());
}

TEST_F(PlatformFacadesTest, GameMetricsReportsTheSdksOwnFlag) {
    auto asset = PlatformGameMetricsSO::Create();
    asset->Enable();
    // Starts the SDK behind the facade's back. The facade reads the SDK's flag and says true,
    // while the asset, which tracks its own start, still says false.
    StandIns().gameMetrics.Initialize();
    EXPECT_TRUE(PlatformGameMetrics::Initialized()) << "true as soon as the SDK's start call has run";
    EXPECT_FALSE(asset->IsInitialized());

    // The asset goes through its own start even though the SDK is already running, so the facade's
    // flag cannot be used to tell whether the asset has finished.
    PlatformGameMetrics::Initialize();
    EXPECT_TRUE(asset->IsInitializing());
    ASSERT_TRUE(StepUntil([&] { return asset->IsInitialized(); }));
    EXPECT_FALSE(asset->IsInitializing());
    // The cancellation handle exists for the length of a start and is dropped when it completes.
    EXPECT_FALSE(asset->HasInitializeCancellation());
}

TEST_F(PlatformFacadesTest, ARunningStartCanBeCancelled) {
    StandIns().gameMetrics.FailNextStart();
    StandIns().attribution.StartScript().Push({sdk::AttributionStandIn::StartOutcome::Kind::Never, {}});
    auto gameMetrics = PlatformGameMetricsSO::Create();
    gameMetrics->Enable();
    auto attribution = PlatformAttributionSO::FromJson(eng::Json::object());
    attribution->Enable();
    int completions = 0;
    PlatformGameMetrics::Initialize([&] { ++completions; });
    PlatformAttribution::Initialize([&] { ++completions; });
    Step(60);
    EXPECT_TRUE(gameMetrics->IsInitializing());
    EXPECT_TRUE(attribution->IsInitializing());

    attribution->CancelInitialization();
    // The waiting start notices the cancel while frames run. It then logs once, in Korean, that
    // initialization was cancelled, and clears its running state and cancellation handle.
    Step(2);
    EXPECT_EQ(Logs().Count("Attribution 초기화가 취소되었습니다."), 1);
    EXPECT_FALSE(attribution->IsInitializing());
    EXPECT_FALSE(attribution->HasInitializeCancellation());
    EXPECT_FALSE(attribution->IsInitialized());

    // Destroying the asset cancels its wait too.
    gameMetrics.reset();
    Step(2);
    EXPECT_EQ(Logs().Count("GameMetrics 초기화가 취소되었습니다."), 1);
    // Neither way of cancelling invokes the completion callback, so a caller must not rely on it
    // to learn that a start ended.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Logs().Errors().empty());
}

TEST_F(PlatformFacadesTest, ASecondStartWhileOneRunsKeepsOnlyTheLatestCallback) {
    // The 20-frame delay leaves a window: the second Initialize arrives after 2 frames, while the
    // first start is still running.
    StandIns().attribution.StartScript().Push(
        {sdk::AttributionStandIn::StartOutcome::Kind::Started, sdk::Delay::Frames(20)});
    auto attribution = PlatformAttributionSO::FromJson(eng::Json::object());
    attribution->Enable();
    std::vector<std::string> calls;
    PlatformAttribution::Initialize([&] { calls.push_back("first"); });
    Step(2);
    PlatformAttribution::Initialize([&] { calls.push_back("second"); });
    ASSERT_TRUE(StepUntil([&] { return attribution->IsInitialized(); }));
    // The second call replaces the stored callback and joins the running start, so "first" is lost
    // and the SDK sees one start call.
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_EQ(StandIns().attribution.Recorder().Count("start"), 1);
}

} // namespace
