/*
 * Checks the queue that puts callbacks off to a later frame, and the recorder that writes calls as
 * JSON lines and reads them back. The queue tests schedule work, step frames and note when, in
 * which order and whether it ran. The recorder tests compare the lines read from the file with the
 * records in memory, and rely on the fixture's clock moving with the stepped frames.
 */
#include "sdk/Delivery.h"
#include "sdk/CallRecorder.h"
#include "SdkFixture.h"

#include <memory>
#include <vector>

using namespace sdk;

namespace {

class DeliveryTest : public test::SdkFixture {
protected:
    /// The frame (1-based, counted from the call) on which a callback ran; 0 when not within `limit` frames.
    int FrameOfArrival(Delivery& delivery, Delay delay, int limit, double dt) {
        int frame = 0;
        int arrived = 0;
        // The callback sees frame by reference, so it stores the number of the frame being stepped
        // when it runs.
        delivery.After(delay, [&] { arrived = frame; });
        EXPECT_EQ(arrived, 0) << "ran inside the call";
        for (frame = 1; frame <= limit && !arrived; ++frame)
            Frame(dt);
        return arrived;
    }
};

} // namespace

TEST_F(DeliveryTest, ArrivesOnTheFrameItsDelayEnds) {
    struct Case {
        Delay delay;
        double dt;
        int expectedFrame;
    };
    // Both parts of a delay must have passed. With steps of 0.125, {3, 0.125} has its seconds
    // after one frame but waits for the third, while {2, 1.0} has its frames after two but needs
    // 1.0 / 0.125 = 8. That step is exact in binary, so the sums do not drift.
    const Case cases[] = {
        {Delay{}, 1.0 / 60, 1},
        {Delay::Frames(0), 1.0 / 60, 1}, // never inside the call, even when asked for no delay
        {Delay::Frames(4), 1.0 / 60, 4},
        {Delay::Seconds(0.5), 0.125, 4},
        {Delay{3, 0.125}, 0.125, 3}, // the later of frames and seconds
        {Delay{2, 1.0}, 0.125, 8},
    };
    for (const Case& c : cases) {
        Delivery delivery;
        EXPECT_EQ(FrameOfArrival(delivery, c.delay, 20, c.dt), c.expectedFrame)
            << "frames " << c.delay.frames << " seconds " << c.delay.seconds;
    }
}

TEST_F(DeliveryTest, KeepsOrderAndDefersWhatCallbacksSchedule) {
    Delivery delivery;
    std::vector<std::string> order;
    delivery.Next([&] {
        order.push_back("a");
        // Queued while the first frame is being delivered, so it waits for the next one. A
        // callback that keeps rescheduling itself therefore cannot trap a frame in an endless
        // loop.
        delivery.Next([&] { order.push_back("c"); });
    });
    delivery.Next([&] { order.push_back("b"); });
    EXPECT_EQ(delivery.Pending(), 2);
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(delivery.Pending(), 0);
}

TEST_F(DeliveryTest, DroppedWhenCancelledOrDestroyed) {
    int ran = 0;
    {
        // Leaving the scope drops the waiting callback; the three frames stepped below go past its
        // two-frame delay.
        Delivery delivery;
        delivery.After(Delay::Frames(2), [&] { ++ran; });
    }
    Delivery other;
    other.Next([&] { ++ran; });
    other.CancelAll();
    EXPECT_EQ(other.Pending(), 0);
    Frames(3);
    EXPECT_EQ(ran, 0);
}

TEST_F(DeliveryTest, RecordsReadBackFromTheirJsonLinesFile) {
    CallRecorder recorder("[Test]", "test.jsonl");
    recorder.Record("track", "te_first", {{"z", 1}, {"a", "text"}, {"list", {1, 2}}});
    // Moves the clock by 2.5 seconds, which is why the second record reads 12:00:02.500.
    Frame(2.5);
    recorder.Record("flag", {}, {{"on", true}});
    // Without a file name the records stay in memory only.
    CallRecorder memoryOnly("[Memory]");
    memoryOnly.Record("call");

    std::vector<CallRecord> lines = CallRecorder::ReadFile("test.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].utcTicks, recorder.Records()[i].utcTicks);
        EXPECT_EQ(lines[i].call, recorder.Records()[i].call);
        EXPECT_EQ(lines[i].name, recorder.Records()[i].name);
        EXPECT_EQ(lines[i].properties, recorder.Records()[i].properties);
    }
    // Keys stay in the order they were added.
    EXPECT_EQ(lines[0].properties.begin().key(), "z");
    EXPECT_EQ(CallRecorder::FormatUtc(lines[1].utcTicks), "2024-05-01T12:00:02.500Z");
    EXPECT_EQ(memoryOnly.Count("call"), 1);
    // A file that does not exist reads as an empty list, not as an error.
    EXPECT_EQ(CallRecorder::ReadFile("missing.jsonl").size(), 0u);
}

TEST_F(DeliveryTest, ReadingBackSkipsLinesThatAreNotRecords) {
    auto folder = eng::Files::Folder("analytics");
    ASSERT_TRUE(folder);
    CallRecorder recorder("[Test]", "mixed.jsonl");
    recorder.Record("one");
    // Three ways to be no record: text that is not JSON, a time that cannot be parsed, and missing
    // name and properties.
    ASSERT_TRUE(folder.Value().AppendLine("mixed.jsonl", "not json"));
    ASSERT_TRUE(folder.Value().AppendLine("mixed.jsonl",
                                          R"({"utc":"yesterday","call":"x","name":"","properties":{}})"));
    ASSERT_TRUE(folder.Value().AppendLine("mixed.jsonl", R"({"utc":"2024-05-01T12:00:00.000Z","call":"x"})"));
    // Written after the bad lines, to show that reading goes on past them.
    recorder.Record("two");
    auto lines = CallRecorder::ReadFile("mixed.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].call, "one");
    EXPECT_EQ(lines[1].call, "two");
}
