#pragma once
/// Which analytics services an event goes to, as flags.
#include <vector>

enum class AnalysisType : int {
    Unknown = 0,
    Attribution = 1,
    GameMetrics = 2,
    AppMetrics = 4,
    All = 7,
    AttributionGameMetrics = 3,
    AttributionAppMetrics = 5,
    GameAppMetrics = 6,
};

/// The member name of a value ("Attribution", "All", ...); "Unknown" for values outside the set.
const char* AnalysisTypeName(AnalysisType type);
/// The single flags set in `type`, in the order Attribution, GameMetrics, AppMetrics; other bits are ignored.
std::vector<AnalysisType> GetAnalysisTypeFlags(AnalysisType type);
