/*
 * Turns a service selection into its name or into the list of single flags it is made of.
 */
#include "services/analytics/AnalysisType.h"

const char* AnalysisTypeName(AnalysisType type) {
    switch (type) {
    case AnalysisType::Attribution:
        return "Attribution";
    case AnalysisType::GameMetrics:
        return "GameMetrics";
    case AnalysisType::AppMetrics:
        return "AppMetrics";
    case AnalysisType::All:
        return "All";
    case AnalysisType::AttributionGameMetrics:
        return "AttributionGameMetrics";
    case AnalysisType::AttributionAppMetrics:
        return "AttributionAppMetrics";
    case AnalysisType::GameAppMetrics:
        return "GameAppMetrics";
    case AnalysisType::Unknown:
        break;
    }
    return "Unknown";
}

std::vector<AnalysisType> GetAnalysisTypeFlags(AnalysisType type) {
    std::vector<AnalysisType> flags;
    // Tests each single bit in this fixed order, which sets the order of the result.
    // GameAppMetrics is 6: 6 & 1 is 0, 6 & 2 and 6 & 4 are not, giving GameMetrics, AppMetrics.
    // Unknown gives an empty list.
    for (AnalysisType flag : {AnalysisType::Attribution, AnalysisType::GameMetrics, AnalysisType::AppMetrics})
        if ((int(type) & int(flag)) != 0) flags.push_back(flag);
    return flags;
}
