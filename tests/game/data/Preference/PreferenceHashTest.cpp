#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "data/Preference/PreferenceContainer.h"

namespace {

using Halvmark::Preference::PreferenceContainer;
using namespace std::string_view_literals;

TEST(PreferenceHash, MatchesReferenceValues) {
    struct Case {
        std::string_view key;
        int32_t hash;
    };
    // Values from an independent implementation of the two-lane hash over UTF-16 code units.
    const Case cases[] = {
        {""sv, 371857150},
        {"a"sv, 372029373},
        {"ab"sv, 1093630535},
        {"abc"sv, 1099313834},
        {"gold_count"sv, -61847316},
        {"골드"sv, -1909366518},            // two code units, one per lane
        {"\xF0\x9F\x98\x80"sv, 1126268081}, // U+1F600: a surrogate pair
        {"a\0b"sv, 372029373},              // stops at the first zero unit
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreferenceContainer::ComputeHash(c.key), c.hash) << c.key;
}

} // namespace
