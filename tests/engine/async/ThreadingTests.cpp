/*
 * Tests the ways work moves between threads. MainThreadQueue collects functions from other threads
 * and runs them where Drain is called; WorkerPool runs jobs on its workers and posts their done
 * callbacks to such a queue; BackgroundWriter runs writes in order within one key. The tests wait
 * with WaitIdle, WaitAll, Shutdown or a join before they read results without a lock. Exceptions
 * thrown by the work must reach the log and must not hold up what follows.
 */
#include "engine/async/BackgroundWriter.h"
#include "engine/async/WorkerPool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::test {
namespace {

TEST(MainThreadQueue, DrainsFirstInFirstOutAndDefersPostsMadeDuringTheDrain) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] { ran.push_back("a"); });
    queue.Post([&] {
        ran.push_back("b");
        queue.Post([&] { ran.push_back("posted during drain"); });
    });
    queue.Post([&] { ran.push_back("c"); });
    // The count covers only what was queued when the drain began. The function posted by the
    // second entry stays pending, so a function that posts itself again cannot keep Drain from
    // returning.
    EXPECT_EQ(queue.Drain(), 3);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(queue.PendingCount(), 1u);
    queue.Drain();
    EXPECT_EQ(ran.back(), "posted during drain");
}

TEST(MainThreadQueue, ThrowingFunctionIsLoggedAndTheRestRun) {
    LogCapture capture;
    MainThreadQueue queue;
    bool after = false;
    queue.Post([] { throw std::runtime_error("callback broke"); });
    queue.Post([&] { after = true; });
    queue.Drain();
    EXPECT_TRUE(after);
    EXPECT_TRUE(capture.Contains("callback broke"));
}

TEST(MainThreadQueue, KeepsEachThreadsOrderUnderConcurrentPosts) {
    MainThreadQueue queue;
    constexpr int THREADS = 4;
    constexpr int POSTS = 2000;
    // Needs no lock: the posting threads never touch it, since the pushes run inside Drain on this
    // thread.
    std::vector<std::vector<int>> seen(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < POSTS; ++i)
                queue.Post([&, t, i] { seen[t].push_back(i); });
        });
    // Drain while the posts arrive, as the frame loop would.
    for (int rounds = 0; rounds < 50; ++rounds)
        queue.Drain();
    for (auto& t : threads)
        t.join();
    // After the joins no more posts can arrive, so this drain picks up whatever the 50 rounds left
    // behind.
    queue.Drain();
    for (int t = 0; t < THREADS; ++t) {
        // The size is asserted first so that the indexing below stays in range. Order is checked
        // within one thread's posts only; how the threads interleave is left open.
        ASSERT_EQ(seen[t].size(), size_t(POSTS));
        for (int i = 0; i < POSTS; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

TEST(WorkerPool, RunsOffTheCallingThreadAndPostsDoneToTheQueue) {
    MainThreadQueue queue;
    WorkerPool pool(3, queue);
    std::atomic<int> work{0};
    // A plain int is enough here, unlike the atomic above, because done callbacks run only in
    // Drain on this thread.
    int done = 0;
    std::mutex m;
    std::vector<std::thread::id> ids;
    for (int i = 0; i < 20; ++i)
        pool.Run(
            [&] {
                ++work;
                std::lock_guard lock(m);
                ids.push_back(std::this_thread::get_id());
            },
            [&] { ++done; });
    // Has to cover the posting of the done callbacks too, since the single drain below expects all
    // 20.
    pool.WaitIdle();
    EXPECT_EQ(work, 20);
    EXPECT_EQ(done, 0) << "done runs on the main thread, at the drain";
    queue.Drain();
    EXPECT_EQ(done, 20);
    for (auto id : ids)
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST(WorkerPool, ShutdownFinishesQueuedJobsAndLaterRunsAreInline) {
    MainThreadQueue queue;
    WorkerPool pool(1, queue);
    std::atomic<int> finished{0};
    for (int i = 0; i < 5; ++i)
        pool.Run([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++finished;
        });
    pool.Shutdown();
    EXPECT_EQ(finished, 5);
    std::thread::id ranOn;
    pool.Run([&] { ranOn = std::this_thread::get_id(); });
    // Read with no wait, which is correct only because Run has already executed the job inline.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(WorkerPool, ThrowingJobIsLoggedAndDoneStillPosted) {
    LogCapture capture;
    MainThreadQueue queue;
    WorkerPool pool(1, queue);
    bool done = false;
    pool.Run([] { throw std::runtime_error("job broke"); }, [&] { done = true; });
    pool.WaitIdle();
    queue.Drain();
    EXPECT_TRUE(done);
    EXPECT_TRUE(capture.Contains("job broke"));
}

TEST(BackgroundWriter, KeepsPerKeyOrderAndWaitAllWaitsForEverything) {
    BackgroundWriter writer;
    std::mutex m;
    std::map<std::string, std::vector<int>> written;
    std::atomic<int> concurrentSameKey{0};
    std::atomic<bool> overlap{false};
    const std::vector<std::string> keys = {"user", "board", "quests"};
    for (int i = 0; i < 30; ++i) {
        for (const std::string& key : keys) {
            writer.Write(key, [&, key, i] {
                // fetch_add returns the value before the addition, so anything but 0 means that
                // another write of this key is still inside. The sleep keeps each write open long
                // enough for an overlap to show.
                if (key == "user" && concurrentSameKey.fetch_add(1) != 0) overlap = true;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                {
                    // Writes of different keys may run at the same time and all of them change
                    // this one map.
                    std::lock_guard lock(m);
                    written[key].push_back(i);
                }
                if (key == "user") concurrentSameKey.fetch_sub(1);
            });
        }
    }
    writer.WaitAll();
    std::vector<int> expected(30);
    for (int i = 0; i < 30; ++i)
        expected[i] = i;
    for (const std::string& key : keys)
        EXPECT_EQ(written[key], expected) << key;
    EXPECT_FALSE(overlap) << "two writes of one key ran at once";
}

TEST(BackgroundWriter, AWriterThatKeepsItsThreadsRunsLaterWritesOnTheLanesThread) {
    BackgroundWriter writer(true);
    std::atomic<int> count{0};
    std::thread::id first, second;
    writer.Write("k", [&] {
        ++count;
        first = std::this_thread::get_id();
    });
    // Lets the lane run empty before the second write, so the test compares threads across an idle
    // gap and not within one batch.
    writer.WaitAll();
    writer.Write("k", [&] {
        ++count;
        second = std::this_thread::get_id();
    });
    writer.WaitAll();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, second) << "the lane keeps its thread between saves";
    EXPECT_NE(first, std::this_thread::get_id());
}

TEST(BackgroundWriter, ThrowingWriteIsLoggedWithItsKey) {
    LogCapture capture;
    BackgroundWriter writer;
    bool next = false;
    writer.Write("settings", [] { throw std::runtime_error("no space"); });
    writer.Write("settings", [&] { next = true; });
    writer.WaitAll();
    // The second write shares the key with the one that threw, so this shows that a failure does
    // not block its lane.
    EXPECT_TRUE(next);
    EXPECT_TRUE(capture.Contains("settings"));
    EXPECT_TRUE(capture.Contains("no space"));
}

TEST(BackgroundWriter, SynchronousHookWritesOnTheCallingThread) {
    BackgroundWriter writer;
    writer.SetSynchronous(true);
    std::thread::id ranOn;
    writer.Write("k", [&] { ranOn = std::this_thread::get_id(); });
    // There is no WaitAll before this check: in synchronous mode the write is finished when Write
    // returns.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

} // namespace
} // namespace eng::test
