#pragma once
/// Runs a generator's independent jobs on every core.
#include <cstddef>
#include <functional>
#include <vector>

namespace tools {

/// Runs job(i) for each index in order, the first ones first, on up to 16 threads; false when a job failed.
/// After a failure the jobs not started yet are skipped when stopOnFailure, else every job still runs.
bool RunParallel(const std::vector<size_t>& order, const std::function<bool(size_t)>& job,
                 bool stopOnFailure);

} // namespace tools
