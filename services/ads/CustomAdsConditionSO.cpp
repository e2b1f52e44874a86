/*
 * Reduces a list of ad conditions to one answer, stopping at the first condition that settles it.
 */
#include "services/ads/CustomAdsConditionSO.h"

#include <stdexcept>

bool IsConditionListMatched(const AdConditionList& conditions, AdConditionType type) {
    if (conditions.empty()) return true;
    // A null entry fails an AllMatched list but is merely passed over in an AnyMatched one.
    auto matched = [](const std::shared_ptr<const CustomAdsConditionSO>& c) { return c && c->IsMatched(); };
    switch (type) {
    case AdConditionType::AllMatched:
        for (const auto& condition : conditions)
            if (!matched(condition)) return false;
        return true;
    case AdConditionType::AnyMatched:
        for (const auto& condition : conditions)
            if (matched(condition)) return true;
        return false;
    }
    // Reached only by a value outside the enum with a non-empty list.
    throw std::out_of_range("AdConditionType");
}
