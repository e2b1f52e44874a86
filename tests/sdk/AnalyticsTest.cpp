#include "engine/base/Log.h"
#include "sdk/AppAnalyticsStandIn.h"
#include "sdk/AttributionStandIn.h"
#include "sdk/EventAnalyticsStandIn.h"
#include "sdk/GameMetricsStandIn.h"
#include "sdk/PushStandIn.h"
#include "SdkFixture.h"

#include <fstream>
#include <sstream>

using namespace sdk;

namespace {

class AnalyticsTest : public test::SdkFixture {
protected:
    /// The file's records equal the recorder's, call for call.
    static void ExpectFileMatches(const CallRecorder& recorder) {
        auto lines = CallRecorder::ReadFile(recorder.FileName());
        // Fatal, because the loop uses one index for both lists. It ends this helper only, not the
        // test that called it.
        ASSERT_EQ(lines.size(), recorder.Records().size()) << recorder.FileName();
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].call, recorder.Records()[i].call);
            EXPECT_EQ(lines[i].name, recorder.Records()[i].name);
            EXPECT_EQ(lines[i].properties, recorder.Records()[i].properties);
        }
    }
    // Returns the raw text instead of parsed records, so a search covers each byte written, keys
    // included. A file that cannot be opened reads as an empty string.
    std::string ReadWhole(const std::string& relative) {
        std::ifstream in(DataFolder() + "/" + relative);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

} // namespace

TEST_F(AnalyticsTest, AppAnalyticsDependencyCheckContinuesOnALaterFrame) {
    using Check = AppAnalyticsStandIn::CheckOutcome;
    AppAnalyticsStandIn app;
    std::vector<std::string> results;
    auto continuation = [&](const eng::Result<DependencyStatus>& r) {
        results.push_back(r ? DependencyStatusName(r.Value()) : "error: " + r.ErrorText());
    };
    // The three entries go to the three calls below in order. The second call has the shortest
    // delay, so its error arrives first, on frame one; the first call's "Outdated" follows on
    // frame two, and the third call adds nothing.
    app.CheckScript().Push({Check::Kind::Answer, DependencyStatus::Outdated, Delay::Frames(2)});
    app.CheckScript().Push({Check::Kind::CheckFails, {}, {}});
    app.CheckScript().Push({Check::Kind::Never, {}, {}});
    app.CheckDependencies(continuation);
    app.CheckDependencies(continuation);
    app.CheckDependencies(continuation);
    EXPECT_TRUE(results.empty());
    Frame();
    EXPECT_EQ(results, (std::vector<std::string>{"error: dependency check failed"}));
    Frames(5);
    EXPECT_EQ(results, (std::vector<std::string>{"error: dependency check failed", "Outdated"}));
    // Only an available dependency brings the app object into being; "Outdated" does not.
    EXPECT_EQ(app.App(), nullptr);

    // The script is used up, so this check takes the default answer.
    app.CheckDependencies(continuation);
    Frame();
    EXPECT_EQ(results.back(), "Available");
    EXPECT_NE(app.App(), nullptr);
}

TEST_F(AnalyticsTest, AppAnalyticsEventsWithTextAndNumberParameters) {
    AppAnalyticsStandIn app;
    app.LogEvent("level_up");
    app.LogEvent("in_app_purchase", {{IAppAnalytics::PARAMETER_AD_PLATFORM, std::string("GooglePlay")},
                                     {IAppAnalytics::PARAMETER_ITEM_NAME, std::string("xqr_dia_1")},
                                     {"value", 1.5}});
    // Stops the recording of events from here on, which is why the count below is two and not
    // three.
    app.SetCollectionEnabled(false);
    app.LogEvent("dropped");
    app.SetCrashReportsEnabled(false);
    app.SetUncaughtExceptionsFatal(true);

    // Fatal, because the second element is read next.
    ASSERT_EQ(app.Recorder().Count("log_event"), 2);
    // Copied out of the list that Find returns, so the record does not depend on how long that
    // list lives.
    const CallRecord purchase = app.Recorder().Find("log_event")[1];
    EXPECT_EQ(purchase.name, "in_app_purchase");
    // Compared as text because that also fixes the key order and shows that 1.5 stayed a number.
    // The two parameter constants come out as "platform" and "product".
    EXPECT_EQ(eng::DumpJson(purchase.properties),
              R"({"platform":"GooglePlay","product":"xqr_dia_1","value":1.5})");
    EXPECT_FALSE(app.CrashReportsEnabled());
    EXPECT_TRUE(app.UncaughtExceptionsFatal());
    ExpectFileMatches(app.Recorder());
}

TEST_F(AnalyticsTest, AttributionStartsLaterAndNeverKeepsTheSecrets) {
    eng::LogCapture log;
    AttributionStandIn attribution;
    // Verbose, so the log lines of each call are checked too.
    attribution.Start({"key-123456", "secret-abcdef", true, 3});
    EXPECT_FALSE(attribution.IsInitialized());
    Frame();
    EXPECT_TRUE(attribution.IsInitialized());
    EXPECT_TRUE(attribution.HasApiKey());
    attribution.SetCustomUserId("distinct-1");
    attribution.TrackCustomEvent("xqr_dia_1");
    Product product{
        "xqr_dia_1", ProductType::Consumable, {*eng::Decimal::Parse("1100"), "KRW", "₩1,100", "Dia"}};
    attribution.TrackInAppPurchase(product, {{"Revenue", "₩1,100"}});
    attribution.TrackAdRevenue({"StandIn", "USD", 0.02, "unit", "", "shop"});

    const CallRecord* purchase = attribution.Recorder().Last("in_app_purchase");
    ASSERT_NE(purchase, nullptr);
    // The price is stored as decimal text, so no floating-point rounding can creep in.
    EXPECT_EQ(purchase->properties["price"], "1100");
    EXPECT_EQ(purchase->properties["attributes"]["Revenue"], "₩1,100");
    EXPECT_FALSE(purchase->properties["restored"].get<bool>());
    const CallRecord* revenue = attribution.Recorder().Last("ad_revenue");
    ASSERT_NE(revenue, nullptr);
    EXPECT_FALSE(revenue->properties.contains("network")); // empty optional fields are left out
    EXPECT_EQ(revenue->properties["placement"], "shop");
    ExpectFileMatches(attribution.Recorder());

    std::string file = ReadWhole("analytics/attribution.jsonl");
    // The record tells only that an id was set. The id itself can still be read from the object,
    // as the next line shows.
    EXPECT_TRUE(attribution.Recorder().Last("set_custom_user_id")->properties["user_id_set"].get<bool>());
    EXPECT_EQ(attribution.CustomUserId(), "distinct-1");
    // Each value is looked for both in the file and in the captured log.
    for (const char* secret : {"key-123456", "secret-abcdef", "distinct-1"}) {
        EXPECT_EQ(file.find(secret), std::string::npos);
        EXPECT_FALSE(log.Contains(secret));
    }
}

TEST_F(AnalyticsTest, AttributionScriptedLateOrNeverStart) {
    using Start = AttributionStandIn::StartOutcome;
    AttributionStandIn late;
    late.StartScript().Push({Start::Kind::Started, Delay::Seconds(1)});
    late.Start({});
    // One second is not over after 59 frames and must be over after 61, which leaves a frame of
    // room for rounding in the summed steps.
    Frames(59);
    EXPECT_FALSE(late.IsInitialized());
    Frames(2);
    EXPECT_TRUE(late.IsInitialized());
    // The late start was given an empty configuration, so it completes without a key.
    EXPECT_FALSE(late.HasApiKey());

    AttributionStandIn never;
    never.StartScript().Push({Start::Kind::Never, {}});
    never.Start({});
    Frames(100);
    EXPECT_FALSE(never.IsInitialized());
}

TEST_F(AnalyticsTest, GameMetricsIsStartedAtOnceAndDropsEarlierEvents) {
    eng::LogCapture log;
    GameMetricsStandIn game;
    // An event sent before the start is dropped for good and not kept for later; only its log line
    // remains, and the count further down stays at one.
    game.DesignEvent("too_early");
    EXPECT_TRUE(log.Contains("[GameMetrics] not started; dropped too_early"));
    game.Initialize();
    // No frame is stepped first: unlike attribution, this start completes inside the call.
    EXPECT_TRUE(game.IsInitialized());
    game.DesignEvent("level_up:3");
    game.BusinessEvent("KRW", 1100, "Consumable", "xqr_dia_1", "GooglePlay", {{"Revenue", "₩1,100"}}, false);
    game.AdShown(2, "StandIn", "network", {{"currency", "USD"}, {"revenue", 0.02}}, false);
    EXPECT_EQ(game.Recorder().Count("design_event"), 1);
    const CallRecord* business = game.Recorder().Last("business_event");
    ASSERT_NE(business, nullptr);
    EXPECT_EQ(business->name, "xqr_dia_1");
    EXPECT_EQ(business->properties["amount"], 1100);
    const CallRecord* ad = game.Recorder().Last("ad_shown");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->properties["ad_type"], 2);
    ExpectFileMatches(game.Recorder());

    GameMetricsStandIn failing;
    // A failed start does not throw; the object simply stays uninitialized.
    failing.FailNextStart();
    failing.Initialize();
    EXPECT_FALSE(failing.IsInitialized());
}

TEST_F(AnalyticsTest, ThrowOnNextCallIsOneShot) {
    GameMetricsStandIn game;
    game.Initialize();
    AppAnalyticsStandIn app;
    game.ThrowOnNextCall("boom");
    app.ThrowOnNextCall();
    EXPECT_THROW(game.DesignEvent("a"), ScriptedFailure);
    EXPECT_THROW(app.LogEvent("a"), ScriptedFailure);
    // The throw is spent, so this call works. The call that threw left no record, hence the counts
    // of one.
    game.DesignEvent("b");
    app.LogEvent("b");
    EXPECT_EQ(game.Recorder().Count("design_event"), 1);
    EXPECT_EQ(app.Recorder().Count("log_event"), 1);
}

TEST_F(AnalyticsTest, EventAnalyticsMergesSuperAndDynamicPropertiesAtTrackTime) {
    EventAnalyticsStandIn te;
    // Not started yet, so nothing is recorded.
    te.Track("before_start", {{"a", 1}});
    EXPECT_EQ(te.Recorder().Count("track"), 0);
    te.Start("0123456789abcdef0123456789abcdef", "https://receiver.invalid");
    // The key "shared" is set at all three levels to show which wins: the event's own value beats
    // the dynamic one, which beats the super one.
    te.SetSuperProperties({{"is_paying_user", false}, {"shared", "super"}});
    int level = 3;
    te.SetDynamicSuperProperties([&] { return Properties{{"player_level", level}, {"shared", "dynamic"}}; });
    level = 4; // read at track time, not when set
    te.Track("te_merge", {{"zeta", 1}, {"shared", "own"}, {"alpha", 2}});
    const CallRecord* track = te.Recorder().Last("track");
    ASSERT_NE(track, nullptr);
    // The text shows the merge order too: the event's own keys first, in the order given, then the
    // dynamic ones, then the super ones. A key already present keeps its place and its value.
    EXPECT_EQ(eng::DumpJson(track->properties),
              R"({"zeta":1,"shared":"own","alpha":2,"player_level":4,"is_paying_user":false})");

    // A supplier that throws must not lose the event. The error is logged, the dynamic values are
    // left out, and "shared" now falls back to "super".
    te.SetDynamicSuperProperties([]() -> Properties { throw std::runtime_error("prefs missing"); });
    eng::LogCapture log;
    te.Track("te_plain", NoProperties());
    EXPECT_TRUE(log.Contains("prefs missing"));
    EXPECT_EQ(eng::DumpJson(te.Recorder().Last("track")->properties),
              R"({"is_paying_user":false,"shared":"super"})");
    ExpectFileMatches(te.Recorder());
}

TEST_F(AnalyticsTest, EventAnalyticsDeviceStateSurvivesARestart) {
    std::string id;
    {
        EventAnalyticsStandIn first;
        first.Start("app", "https://receiver.invalid");
        id = first.DistinctId();
        EXPECT_EQ(id.size(), 36u);
        first.EnableAutomaticEvents();
        first.TrackFirst("te_new_device");
        // Ignored, because this event was already sent once from this device; the second instance
        // must ignore it too.
        first.TrackFirst("te_new_device");
        first.SetSuperProperties({{"is_paying_user", true}});
        EXPECT_EQ(first.Recorder().Count("track_first"), 1);
        auto automatic = first.Recorder().Find("automatic_event");
        ASSERT_EQ(automatic.size(), 2u);
        EXPECT_EQ(automatic[0].name, "device_install");
        EXPECT_EQ(automatic[1].name, "session_start");
    }
    EventAnalyticsStandIn second;
    // The id is empty until Start, which is where the saved state is taken up.
    EXPECT_EQ(second.DistinctId(), "");
    second.Start("app", "https://receiver.invalid");
    EXPECT_EQ(second.DistinctId(), id);
    second.EnableAutomaticEvents();
    second.TrackFirst("te_new_device");
    second.Track("te_splash_show", {{"is_first_launch", false}});
    // The second recorder counts only its own calls, so zero means that the first instance's event
    // was remembered on disk.
    EXPECT_EQ(second.Recorder().Count("track_first"), 0);
    auto automatic = second.Recorder().Find("automatic_event");
    // The install event belongs to the first run only; a later run reports just the session.
    ASSERT_EQ(automatic.size(), 1u);
    EXPECT_EQ(automatic[0].name, "session_start");
    // This value was set on the first instance and not passed here, so it comes from the saved
    // super properties.
    EXPECT_EQ(second.Recorder().Last("track")->properties["is_paying_user"], true);

    engine.Quitting().Raise();
    EXPECT_EQ(second.Recorder().Last("automatic_event")->name, "session_end");
}

TEST_F(AnalyticsTest, EventAnalyticsUnreadableStateStartsAfresh) {
    // Cut-off JSON, put in place before the start that has to read it.
    ASSERT_TRUE(eng::Files::WriteAtomic(EventAnalyticsStandIn::STATE_FILE, "{broken"));
    eng::LogCapture log;
    EventAnalyticsStandIn te;
    te.Start("app", "https://receiver.invalid");
    EXPECT_EQ(te.DistinctId().size(), 36u);
    EXPECT_TRUE(log.Contains("unreadable"));
    // Starting afresh must leave a file with ".bad" added to its name, so the unreadable state can
    // still be looked at.
    EXPECT_TRUE(eng::Files::Exists(std::string(EventAnalyticsStandIn::STATE_FILE) + ".bad").Value());
}

TEST_F(AnalyticsTest, PushTokenAfterARequestIsNeverLogged) {
    eng::LogCapture log;
    PushStandIn push;
    std::vector<std::string> tokens;
    std::vector<std::string> messages;
    push.TokenReceived().Add(this, [&](const std::string& t) { tokens.push_back(t); });
    push.MessageReceived().Add(this, [&](const PushMessage& m) { messages.push_back(m.title); });
    push.RequestToken();
    EXPECT_TRUE(tokens.empty());
    Frame();
    ASSERT_EQ(tokens.size(), 1u);
    // Searching backwards from position 0 can match only at the very beginning, so this tests for
    // a prefix.
    EXPECT_EQ(tokens[0].rfind("standin-", 0), 0u);
    push.RequestToken();
    Frame();
    // A repeated request raises the event again, with the same token.
    EXPECT_EQ(tokens, (std::vector<std::string>{tokens[0], tokens[0]}));
    EXPECT_FALSE(log.Contains(tokens[0]));
    EXPECT_EQ(ReadWhole("analytics/push.jsonl").find(tokens[0]), std::string::npos);

    push.DeliverMessage({"m1", "server", "Energy full", "Come back", {{"kind", "energy"}}});
    EXPECT_TRUE(messages.empty());
    Frame();
    EXPECT_EQ(messages, (std::vector<std::string>{"Energy full"}));

    PushStandIn silent;
    // With this outcome no token is ever handed out, so Token stays empty.
    silent.TokenScript().Push({PushStandIn::TokenOutcome::Kind::Never, {}});
    silent.RequestToken();
    Frames(10);
    EXPECT_EQ(silent.Token(), "");
}
