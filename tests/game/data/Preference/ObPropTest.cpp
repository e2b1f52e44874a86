/*
 * Checks which notifications an ObProp<int> raises, in what order, and when it stays silent.
 * Watched joins the property, a recording parent and one text log, and every event handler and the
 * parent's change mark append to that log. A case writes, suspends, syncs or reads JSON and then
 * compares the whole log, so an extra, missing or reordered notification fails it. Cases with a
 * setup write or a second phase clear the log between the steps.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/Preference/ObProp.h"
#include "data/Preference/PreferenceObjectBase.h"
#include "engine/base/Json.h"

namespace {

using namespace Halvmark::Preference;
using Strings = std::vector<std::string>;

/// A parent that records its change marks instead of marking a file.
struct RecordingParent : PreferenceObjectBase {
    explicit RecordingParent(Strings& log) : PreferenceObjectBase("unused"), log(log) {}
    void OnChanged() override { log.push_back("marked"); }
    Strings& log;
};

/// An int value whose events and parent marks go to one log, in order.
struct Watched {
    // Members are built in this order and destroyed in reverse: the parent binds to log, and prop
    // receives the parent's address. The handlers capture this, so a Watched has to stay where it
    // was built.
    Strings log;
    RecordingParent parent{log};
    ObProp<int> prop;

    // The handlers are added once prop holds its initial value, so the log starts empty. Without a
    // parent, prop gets a null pointer although the parent member still exists.
    explicit Watched(int initial, bool withParent = true) : prop(initial, withParent ? &parent : nullptr) {
        prop.OnValueIncreased().Add(this, [this](int v) { log.push_back("increased " + std::to_string(v)); });
        prop.OnValueDecreased().Add(this, [this](int v) { log.push_back("decreased " + std::to_string(v)); });
        prop.OnValueChanged().Add(this, [this](int v) { log.push_back("changed " + std::to_string(v)); });
        prop.OnVisualValueChanged().Add(this,
                                        [this](int v) { log.push_back("visual " + std::to_string(v)); });
    }
};

TEST(ObProp, WritesRaiseTheDirectionThenTheChangeThenMarkTheParent) {
    struct Case {
        int from;
        int to;
        int max;
        int stored;
        Strings events;
    };
    // A max of 0 sets no limit, as -2 -> 1000 stores 1000. Events follow the clamped result: 10 ->
    // 12 with max 10 becomes 10 and is silent, while 12 -> 11 becomes 10 and counts as a decrease
    // from 12.
    const Case cases[] = {
        {0, 5, 0, 5, {"increased 5", "changed 5", "marked"}},
        {5, 3, 0, 3, {"decreased 3", "changed 3", "marked"}},
        {5, 5, 0, 5, {}},
        {-2, 1000, 0, 1000, {"increased 1000", "changed 1000", "marked"}},
        // A maximum clamps the write, and the clamped value is what is stored.
        {0, 15, 10, 10, {"increased 10", "changed 10", "marked"}},
        {0, 7, 10, 7, {"increased 7", "changed 7", "marked"}},
        {10, 12, 10, 10, {}},
        {12, 11, 10, 10, {"decreased 10", "changed 10", "marked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " max " +
                     std::to_string(c.max));
        // The start value goes in before the maximum, which lets the last case begin at 12 above
        // its maximum of 10.
        Watched w(c.from);
        w.prop.SetMaxValue(c.max);
        w.prop.SetValue(c.to);
        EXPECT_EQ(w.prop.Value(), c.stored);
        EXPECT_EQ(w.log, c.events);
        EXPECT_EQ(w.prop.VisualValue(), c.from) << "the visual value waits for its sync";
        EXPECT_EQ(eng::DumpJson(eng::Json(w.prop)), R"({"Value":)" + std::to_string(c.stored) + "}");
    }
}

TEST(ObProp, WithoutParentRaisesEventsAndMarksNothing) {
    Watched w(0, false);
    w.prop.SetValue(4);
    EXPECT_EQ(w.log, (Strings{"increased 4", "changed 4"}));
}

TEST(ObProp, SuspendedWritesQueueAndEndInOneNotificationFromTheStart) {
    Watched w(2);
    {
        // The returned object keeps the suspension alive, and leaving the block ends it and sends
        // the notification.
        auto suspension = w.prop.SuspendNotifications();
        w.prop.SetValue(9);
        w.prop.SetValue(1);
        w.prop.SetValue(7);
        EXPECT_TRUE(w.log.empty());
        EXPECT_EQ(w.prop.SuspendedUpdateCount(), 3u);
        EXPECT_EQ(w.prop.Value(), 7);
    }
    EXPECT_FALSE(w.prop.IsSuspended());
    EXPECT_EQ(w.prop.SuspendedUpdateCount(), 0u);
    // The direction compares the value at the start of the suspension with the last one: 2 -> 7 is
    // an increase, and the drop from 9 to 1 in between is not reported.
    EXPECT_EQ(w.log, (Strings{"increased 7", "changed 7", "marked"}));
}

TEST(ObProp, SuspensionThatEndsWhereItStartedRaisesNothing) {
    Watched w(3);
    // Two writes happen, 3 -> 8 -> 3, but start and end are equal, so the end of the batch has
    // nothing to report.
    w.prop.BatchUpdate([](ObProp<int>& p) {
        p.SetValue(8);
        p.SetValue(3);
    });
    EXPECT_TRUE(w.log.empty());

    auto unused = w.prop.SuspendNotifications();
    // A second Dispose must do nothing, and so must the destructor that runs at the end of the
    // test.
    unused.Dispose();
    unused.Dispose();
    EXPECT_TRUE(w.log.empty()) << "a suspension without writes raises nothing";
}

TEST(ObProp, BatchUpdateEndsTheSuspensionWhenTheActionThrows) {
    Watched w(0);
    // The exception reaches the caller, yet the write of 6 stays and is announced while the
    // suspension unwinds.
    EXPECT_THROW(w.prop.BatchUpdate([](ObProp<int>& p) {
        p.SetValue(6);
        throw std::runtime_error("boom");
    }),
                 std::runtime_error);
    EXPECT_FALSE(w.prop.IsSuspended());
    EXPECT_EQ(w.log, (Strings{"increased 6", "changed 6", "marked"}));
    w.log.clear();
    w.prop.SetValue(5);
    EXPECT_EQ(w.log, (Strings{"decreased 5", "changed 5", "marked"})) << "later writes notify at once";
}

TEST(ObProp, VisualValueRaisesOnChangeAndSyncAlwaysRaises) {
    Watched w(500);
    w.prop.SetValue(600);
    w.log.clear();
    EXPECT_EQ(w.prop.VisualValue(), 500);
    w.prop.SetVisualValue(500);
    EXPECT_TRUE(w.log.empty());
    w.prop.SetVisualValue(550);
    EXPECT_EQ(w.log, (Strings{"visual 550"}));
    // The value is 600 and the visual value 550, so the first sync moves it; the second finds 600
    // already there and still raises.
    w.prop.VisualValueSync();
    w.prop.VisualValueSync();
    EXPECT_EQ(w.log, (Strings{"visual 550", "visual 600", "visual 600"}));
    EXPECT_EQ(w.prop.VisualValue(), 600);
}

TEST(ObProp, ReadingJsonSetsValueAndVisualValueWithoutEventsOrParent) {
    Watched w(1);
    eng::Json::parse(R"({"Value": 9})").get_to(w.prop);
    EXPECT_EQ(w.prop.Value(), 9);
    EXPECT_EQ(w.prop.VisualValue(), 9);
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(w.prop.Parent(), nullptr);
    // The handlers added before the read still fire, so reading JSON replaces the values and drops
    // the parent but keeps the subscriptions.
    w.prop.SetValue(10);
    EXPECT_EQ(w.log, (Strings{"increased 10", "changed 10"})) << "no parent, so no mark";
}

} // namespace
