#include "engine/base/Log.h"
#include "sdk/AdMediationStandIn.h"
#include "SdkFixture.h"

#include <string>
#include <vector>

using namespace sdk;
using Show = AdMediationStandIn::ShowOutcome;
using Load = AdMediationStandIn::LoadOutcome;

namespace {

constexpr const char* UNIT = "reward-unit";

class AdMediationTest : public test::SdkFixture {
protected:
    AdMediationTest() {
        for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial}) {
            FullScreenAdEvents& e = ads.Events(format);
            // Rewarded events get no prefix and interstitial ones get "inter.", so both formats
            // can share one list. The handlers take f by value because it dies at the end of this
            // loop pass, long before they run.
            std::string f = format == AdFormat::Rewarded ? "" : "inter.";
            e.loaded.Add(this, [this, f](const std::string& u, const AdInfo&) { Note(f + "loaded " + u); });
            e.loadFailed.Add(this, [this, f](const std::string&, const AdError& err) {
                Note(f + "loadFailed " + std::to_string(err.code));
            });
            // The placement follows the word, so a Show without one is noted as "displayed " with
            // its trailing space, as the expected lists below spell it.
            e.displayed.Add(this, [this, f](const std::string&, const AdInfo& i) {
                Note(f + "displayed " + i.placement);
            });
            e.revenuePaid.Add(this, [this, f](const std::string&, const AdInfo&) { Note(f + "revenue"); });
            e.rewardReceived.Add(
                this, [this, f](const std::string&, const AdReward&, const AdInfo&) { Note(f + "reward"); });
            e.hidden.Add(this, [this, f](const std::string&, const AdInfo&) { Note(f + "hidden"); });
            e.displayFailed.Add(this, [this, f](const std::string&, const AdError& err, const AdInfo&) {
                Note(f + "displayFailed " + std::to_string(err.code));
            });
        }
    }

    void Note(std::string what) { events.push_back(std::move(what)); }

    /// Loads the unit and steps until the answer.
    void LoadReady(AdFormat format = AdFormat::Rewarded) {
        // One frame is enough for the default load outcome only; a slower load scripted beforehand
        // would fail the readiness check below.
        ads.Load(format, UNIT);
        Frame();
        // A fatal failure here leaves this helper only; the calling test still runs on.
        ASSERT_TRUE(ads.IsReady(format, UNIT));
        // Drops the "loaded" line, so that lists compared later begin with the show.
        events.clear();
    }

    AdMediationStandIn ads;
    std::vector<std::string> events;
};

} // namespace

TEST_F(AdMediationTest, StartReportsOnALaterFrameWithAnEmptyCountryByDefault) {
    std::vector<MediationConfiguration> configs;
    ads.Initialized().Add(this, [&](const MediationConfiguration& c) { configs.push_back(c); });
    ads.Initialize({{"test-device"}, {{"disable_all_logs", "true"}}, false});
    EXPECT_FALSE(ads.IsInitialized());
    EXPECT_TRUE(configs.empty());
    Frame();
    EXPECT_TRUE(ads.IsInitialized());
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0].countryCode, "");
    EXPECT_EQ(configs[0].consentRegion, ConsentRegion::Unknown);
    // The test-device ids are advertising ids: only their count is recorded.
    const CallRecord* start = ads.Recorder().Last("initialize");
    // Fatal, because the next lines dereference the pointer.
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->properties["test_device_count"], 1);
    EXPECT_EQ(start->properties["extra_parameters"]["disable_all_logs"], "true");
    // Searches the whole serialized record, so the id would be found under any key. The key
    // test_device_count cannot match by accident: it has underscores where the id has a hyphen.
    EXPECT_EQ(eng::DumpJson(start->properties).find("test-device"), std::string::npos);
}

TEST_F(AdMediationTest, ScriptedLateOrNeverStart) {
    ads.SetConfiguration({ConsentRegion::Gdpr, "KR"});
    // The start is due on the fifth frame: four frames pass with nothing, the next one completes
    // it.
    ads.StartScript().Push({AdMediationStandIn::StartOutcome::Kind::Started, Delay::Frames(5)});
    ads.Initialize({});
    Frames(4);
    EXPECT_FALSE(ads.IsInitialized());
    // The configuration set before the start stays hidden until the start completes, so the
    // country still reads as empty here.
    EXPECT_EQ(ads.Configuration().countryCode, "");
    Frame();
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(ads.Configuration().countryCode, "KR");

    AdMediationStandIn never;
    never.StartScript().Push({AdMediationStandIn::StartOutcome::Kind::Never, {}});
    never.Initialize({});
    Frames(30);
    EXPECT_FALSE(never.IsInitialized());
    // A start that never comes leaves nothing queued, which sets it apart from one that is merely
    // very late.
    EXPECT_EQ(never.PendingCallbacks(), 0);
}

TEST_F(AdMediationTest, ConsentFlowCompletesLater) {
    using Consent = AdMediationStandIn::ConsentOutcome;
    // Used by the first call only, which fails on the third frame with this error.
    ads.ConsentScript().Push({Consent::Kind::Failed, Delay::Frames(3), {7, "dialog closed"}});
    std::vector<std::string> results;
    // An absent error means the flow succeeded, noted as "ok".
    auto done = [&](const std::optional<AdError>& e) { results.push_back(e ? e->message : "ok"); };
    ads.ShowConsentFlow(done);
    Frames(2);
    EXPECT_TRUE(results.empty());
    Frame();
    // The script is used up by now, so this call takes the default outcome. Its "ok" is missing
    // from the check right after the call and present one frame later.
    ads.ShowConsentFlow(done);
    EXPECT_EQ(results, (std::vector<std::string>{"dialog closed"}));
    Frame();
    EXPECT_EQ(results, (std::vector<std::string>{"dialog closed", "ok"}));
}

TEST_F(AdMediationTest, EachLoadGetsExactlyOneAnswer) {
    ads.Load(AdFormat::Rewarded, UNIT);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded, UNIT));
    // Far more frames than the answer needs, so that a second, unwanted answer would show up in
    // the list.
    Frames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded reward-unit"}));
    EXPECT_TRUE(ads.IsReady(AdFormat::Rewarded, UNIT));

    events.clear();
    // The entry names no error of its own, so the failure carries the no-fill code. It is due on
    // the third frame, hence the silence after two.
    ads.LoadScript().Push({Load::Kind::Failed, Delay::Frames(3)});
    ads.Load(AdFormat::Interstitial, "inter-unit");
    Frames(2);
    EXPECT_TRUE(events.empty());
    Frames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"inter.loadFailed " +
                                                std::to_string(AdMediationStandIn::NO_FILL_CODE)}));
}

TEST_F(AdMediationTest, OfflineLoadsFailAndDuplicatesOnlyWhenScripted) {
    bool online = false;
    // The check reads the variable by reference, so setting online to true further down is enough
    // to bring the network back.
    ads.SetNetworkCheck([&] { return online; });
    ads.Load(AdFormat::Rewarded, UNIT);
    Frames(3);
    EXPECT_EQ(events,
              (std::vector<std::string>{"loadFailed " + std::to_string(AdMediationStandIn::OFFLINE_CODE)}));
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded, UNIT));

    events.clear();
    online = true;
    // The last value is the number of deliveries: this one load reports "loaded" twice.
    ads.LoadScript().Push({Load::Kind::Loaded, {}, 2});
    ads.Load(AdFormat::Rewarded, UNIT);
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded reward-unit", "loaded reward-unit"}));
}

TEST_F(AdMediationTest, ShowOfAnUnreadyUnitGivesDisplayFailed) {
    // Nothing was loaded, yet the call itself returns normally; the refusal arrives later as an
    // event.
    ads.Show(AdFormat::Rewarded, UNIT, "shop");
    EXPECT_TRUE(events.empty());
    Frames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"displayFailed " +
                                                std::to_string(AdMediationStandIn::NOT_READY_CODE)}));
    // No ad reached the screen, so the engine must not be left paused.
    EXPECT_FALSE(engine.IsPaused());
}

TEST_F(AdMediationTest, WatchedRewardedAdPaysBeforeItHidesAndPausesTheEngineMeanwhile) {
    LoadReady();
    ads.Show(AdFormat::Rewarded, UNIT, "daily_gift");
    EXPECT_TRUE(events.empty());
    // Show uses up the loaded ad at once, before it is displayed, so another show needs another
    // load.
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded, UNIT));
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"displayed daily_gift", "revenue"}));
    EXPECT_TRUE(engine.IsPaused());
    EXPECT_FALSE(engine.HasFocus());
    // The reward comes before "hidden", so code that settles up on "hidden" already knows whether
    // the reward was earned.
    Frames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed daily_gift", "revenue", "reward", "hidden"}));
    EXPECT_FALSE(engine.IsPaused());
    EXPECT_TRUE(engine.HasFocus());
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(ads.ScriptedPresenter().ShowCount(), 1);
}

TEST_F(AdMediationTest, PresenterOutcomes) {
    struct Case {
        AdFormat format;
        ScriptedAdPresenter::Outcome outcome;
        std::vector<std::string> expected;
    };
    // The interstitial is watched to the end and still gives no reward, since that depends on the
    // format too. The Never case must stay last: its ad remains on screen, and a further show
    // would be refused.
    const Case cases[] = {
        {AdFormat::Rewarded, ScriptedAdPresenter::Outcome::Skipped, {"displayed ", "revenue", "hidden"}},
        {AdFormat::Interstitial,
         ScriptedAdPresenter::Outcome::Watched,
         {"inter.displayed ", "inter.revenue", "inter.hidden"}},
        {AdFormat::Rewarded, ScriptedAdPresenter::Outcome::Never, {"displayed ", "revenue"}},
    };
    for (const Case& c : cases) {
        // Keeps pause and focus out of this test, which matters for the last case, where the ad
        // never closes.
        ads.SetLifecycle(AdLifecycle::None);
        ads.ScriptedPresenter().Script().Push({c.outcome, Delay::Frames(2)});
        LoadReady(c.format);
        ads.Show(c.format, UNIT);
        Frames(10);
        EXPECT_EQ(events, c.expected) << int(c.outcome);
        if (c.outcome == ScriptedAdPresenter::Outcome::Never) break; // the ad stays on screen
    }
}

TEST_F(AdMediationTest, ScriptedShowOutcomes) {
    struct Case {
        Show::Kind kind;
        int deliveries;
        std::vector<std::string> expected;
    };
    // With two deliveries only "reward" and "hidden" repeat; "displayed" and "revenue" still come
    // once.
    const Case cases[] = {
        {Show::Kind::Rewarded, 1, {"displayed ", "revenue", "reward", "hidden"}},
        {Show::Kind::HiddenWithoutReward, 1, {"displayed ", "revenue", "hidden"}},
        {Show::Kind::DisplayFailed,
         1,
         {"displayFailed " + std::to_string(AdMediationStandIn::DISPLAY_FAILED_CODE)}},
        {Show::Kind::Never, 1, {}},
        {Show::Kind::Rewarded, 2, {"displayed ", "revenue", "reward", "hidden", "reward", "hidden"}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh load, because the show before it used up the ad, and an empty
        // event list.
        LoadReady();
        ads.ShowScript().Push({c.kind, Delay::Frames(3), c.deliveries});
        ads.Show(AdFormat::Rewarded, UNIT);
        Frames(2);
        EXPECT_TRUE(events.empty()) << int(c.kind);
        Frames(10);
        EXPECT_EQ(events, c.expected) << int(c.kind);
        // The show script answers in place of the presenter, whose count therefore stays at zero.
        // The test above scripts the presenter itself instead.
        EXPECT_EQ(ads.ScriptedPresenter().ShowCount(), 0);
        EXPECT_FALSE(engine.IsPaused());
        EXPECT_FALSE(ads.IsShowing());
    }
}

TEST_F(AdMediationTest, ScriptedThrows) {
    LoadReady();
    // This outcome surfaces as an exception out of Show itself, not as an event.
    ads.ShowScript().Push({Show::Kind::Throw, {}, 1, {}});
    EXPECT_THROW(ads.Show(AdFormat::Rewarded, UNIT), ScriptedFailure);
    ads.ThrowOnNextCall();
    EXPECT_THROW(ads.Load(AdFormat::Rewarded, UNIT), ScriptedFailure);
    // The throw is spent after one call, so the same load now works. The single "loaded" line at
    // the end shows that the load that threw gave no answer.
    EXPECT_NO_THROW(ads.Load(AdFormat::Rewarded, UNIT));
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded reward-unit"}));
}

TEST_F(AdMediationTest, LifecycleSwitch) {
    struct Case {
        AdLifecycle lifecycle;
        bool paused;
        bool focused;
    };
    // The watched-ad test above sees the third combination without choosing a lifecycle.
    for (Case c : {Case{AdLifecycle::None, false, true}, Case{AdLifecycle::FocusLost, false, false},
                   Case{AdLifecycle::FocusLostAndPause, true, false}}) {
        ads.SetLifecycle(c.lifecycle);
        LoadReady();
        ads.ScriptedPresenter().Script().Push({ScriptedAdPresenter::Outcome::Watched, Delay::Frames(3)});
        ads.Show(AdFormat::Rewarded, UNIT);
        // The ad closes after three frames, so after two it is still on screen and the engine
        // state can be read.
        Frames(2);
        EXPECT_EQ(engine.IsPaused(), c.paused);
        EXPECT_EQ(engine.HasFocus(), c.focused);
        Frames(5);
        EXPECT_FALSE(engine.IsPaused());
        EXPECT_TRUE(engine.HasFocus());
    }
}

TEST_F(AdMediationTest, SecondShowWhileOneIsOnScreenFails) {
    ads.Load(AdFormat::Rewarded, UNIT);
    // The same unit id serves both formats on purpose: readiness is kept per format, so showing
    // one must not use up the other.
    ads.Load(AdFormat::Interstitial, UNIT);
    Frame();
    events.clear();
    ads.ScriptedPresenter().Script().Push({ScriptedAdPresenter::Outcome::Watched, Delay::Frames(5)});
    ads.Show(AdFormat::Rewarded, UNIT);
    Frame();
    // Made while the rewarded ad is still up, so the refusal lands between its "revenue" and its
    // "reward".
    ads.Show(AdFormat::Interstitial, UNIT);
    Frames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed ", "revenue",
                                                "inter.displayFailed " +
                                                    std::to_string(AdMediationStandIn::ALREADY_SHOWING_CODE),
                                                "reward", "hidden"}));
    // A refused show does not use up the loaded ad.
    EXPECT_TRUE(ads.IsReady(AdFormat::Interstitial, UNIT));
}

TEST_F(AdMediationTest, BannerLifecycleAndRevenue) {
    std::vector<AdInfo> revenue;
    ads.BannerRevenuePaid().Add(this, [&](const std::string&, const AdInfo& i) { revenue.push_back(i); });
    ads.SetImpressionRevenue(0.004);
    // Showing a banner that was not created has no effect, and is not remembered for when it is
    // created.
    ads.ShowBanner("banner");
    EXPECT_FALSE(ads.IsBannerVisible("banner"));
    ads.CreateBanner("banner", BannerPosition::BottomCenter);
    ads.SetBannerBackgroundColor("banner", eng::Color(0, 0, 0, 0));
    ads.ShowBanner("banner");
    EXPECT_TRUE(ads.IsBannerVisible("banner"));
    EXPECT_TRUE(revenue.empty());
    Frame();
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_DOUBLE_EQ(revenue[0].revenue, 0.004);
    EXPECT_EQ(revenue[0].adFormat, "Banner");
    EXPECT_EQ(ads.BannerColor("banner")->a, 0);
    ads.HideBanner("banner");
    EXPECT_FALSE(ads.IsBannerVisible("banner"));
    // Asked for while the banner still exists but due on the next frame; destroying the banner
    // first drops the payment.
    ads.EmitBannerRevenue("banner", 0.01);
    ads.DestroyBanner("banner");
    Frame();
    EXPECT_EQ(revenue.size(), 1u); // a destroyed banner pays nothing
    EXPECT_FALSE(ads.BannerColor("banner"));
}

TEST_F(AdMediationTest, RevenueOnDemandCarriesTheAdInfo) {
    std::vector<AdInfo> paid;
    ads.Events(AdFormat::Rewarded).revenuePaid.Add(this, [&](const std::string&, const AdInfo& i) {
        paid.push_back(i);
    });
    // Needs neither a load nor a show beforehand; the payment still waits for the next frame.
    ads.EmitRevenue(AdFormat::Rewarded, UNIT, 0.25);
    EXPECT_TRUE(paid.empty());
    Frame();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_DOUBLE_EQ(paid[0].revenue, 0.25);
    EXPECT_EQ(paid[0].adUnitId, UNIT);
    EXPECT_EQ(paid[0].adFormat, "Rewarded");
    EXPECT_EQ(paid[0].networkName, AdMediationStandIn::NETWORK_NAME);
}
