/*
 * Worker threads claim positions from one shared atomic counter, so jobs start in the given order
 * and none runs twice.
 */
#include "tools/common/ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace tools {

bool RunParallel(const std::vector<size_t>& order, const std::function<bool(size_t)>& job,
                 bool stopOnFailure) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t k = next++; k < order.size() && !(stopOnFailure && failed); k = next++)
            if (!job(order[k])) failed = true;
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp then still gives one
    // worker.
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t)
        threads.emplace_back(work);
    for (std::thread& t : threads)
        t.join();
    return !failed;
}

} // namespace tools
