#pragma once
/// Runs save writes off the main thread: writes to one key run one after another in order, keys in parallel.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

/// Each key with pending writes gets a thread of its own that runs them in order. By default it ends when
/// none are left; a writer that keeps its threads lets each sleep until its key's next write (starting a
/// thread at every save would cost the caller more than the hand-over), and they end with the writer.
class BackgroundWriter {
public:
    explicit BackgroundWriter(bool keepThreads = false) : _keepThreads(keepThreads) {}
    /// WaitAll, then ends the threads.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    /// Any thread. A throwing write is logged with its key; later writes still run.
    void Write(const std::string& key, std::function<void()> write);
    /// Blocks until every write handed over so far has run (tests, quit).
    void WaitAll();
    /// Test hook: while on, Write runs the write on the calling thread (turning it on first waits for the
    /// rest).
    void SetSynchronous(bool on);

private:
    struct Lane {
        std::deque<std::function<void()>> writes;
        bool running = false;
        std::thread thread;
    };
    void DrainLane(const std::string& key);
    static void RunWrite(const std::string& key, std::function<void()>& write);

    std::mutex _mutex;
    std::condition_variable _idle;
    /// Wakes the lanes' threads: a write came, or the writer ends.
    std::condition_variable _work;
    bool _stopping = false;
    const bool _keepThreads;
    std::map<std::string, Lane> _lanes;
    std::atomic<bool> _synchronous{false};
};

} // namespace eng
