// The decoration table's check at load: rows the decoration game could never reach or would pay out for
// wrongly are left out, the rest keep their table order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/MetaDataSO.h"
#include "data/MetaProperty.h"

namespace {

// The default gold is a valid positive price, so a case that leaves it out is decided by its
// numbers and ids alone.
struct Row {
    uint32_t chapter, scene, group;
    std::vector<uint32_t> ids;
    int64_t gold = 10;
};

std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> Kept(const std::vector<Row>& rows) {
    MetaDataSO table;
    for (const Row& r : rows) {
        auto p = std::make_shared<MetaProperty>();
        p->chapter = r.chapter;
        p->scene = r.scene;
        p->group = r.group;
        p->decoItems = r.ids;
        p->decoGold = r.gold;
        table.AddItem(p);
    }
    // AddItem takes every row as it comes; the check runs here, and so must follow the last row,
    // since gaps and repeats show only in the whole table.
    table.OnLoaded();
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> kept;
    for (const auto& p : table.properties)
        kept.emplace_back(p->chapter, p->scene, p->group);
    return kept;
}

using Keys = std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>;

// One dropped row can take others with it. In the scene case, scene 2 has a group 2 but no group
// 1, so it falls away, and scene 3 then stands behind a gap. A dropped row also does not occupy
// its number: in the price case the free row goes first, and the second row for group 1 is kept
// instead of being refused as a repeat.
TEST(MetaTableCheck, RowsThatCannotBePlayedAreLeftOut) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        Keys kept;
    };
    const Case cases[] = {
        {"a sound table, scenes listed out of order",
         {{1, 2, 1, {11}}, {1, 1, 1, {11}}, {1, 1, 2, {21}}},
         {{1, 2, 1}, {1, 1, 1}, {1, 1, 2}}},
        {"a free or paying spot", {{1, 1, 1, {11}, 0}, {1, 1, 1, {12}}, {2, 1, 1, {11}, -5}}, {{1, 1, 1}}},
        {"a group number past a gap", {{1, 1, 1, {11}}, {1, 1, 3, {31}}}, {{1, 1, 1}}},
        {"a scene past a gap, and the scene after a dropped one",
         {{1, 1, 1, {11}}, {1, 2, 2, {21}}, {1, 3, 1, {11}}},
         {{1, 1, 1}}},
        {"a chapter past a gap", {{1, 1, 1, {11}}, {3, 1, 1, {11}}}, {{1, 1, 1}}},
        {"a spot id twice in a scene, across groups or in one row",
         {{1, 1, 1, {11, 12}}, {1, 1, 2, {12}}, {1, 2, 1, {5, 5}}},
         {{1, 1, 1}}},
        {"the same id in another scene is fine", {{1, 1, 1, {11}}, {1, 2, 1, {11}}}, {{1, 1, 1}, {1, 2, 1}}},
        {"a group listed twice keeps its first row", {{1, 1, 1, {11}}, {1, 1, 1, {12}}}, {{1, 1, 1}}},
        {"numbers start at 1", {{0, 1, 1, {1}}, {1, 0, 1, {1}}, {1, 1, 0, {1}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Kept(c.rows), c.kept);
    }
}

TEST(MetaTableCheck, TheLookupsSeeOnlyTheRowsKept) {
    MetaDataSO table;
    for (uint32_t group : {1u, 3u}) {
        auto p = std::make_shared<MetaProperty>();
        p->chapter = 1;
        p->scene = 1;
        p->group = group;
        p->decoItems = {group * 10};
        p->decoGold = 5;
        table.AddItem(p);
    }
    // Finding group 3 before the check proves it was there, and makes the table answer a lookup
    // early. OnLoaded must then discard whatever that lookup prepared, or the dropped row could
    // still be found. Group 3 goes because group 2 is missing; its price and spot id are valid.
    EXPECT_NE(table.GetGroup(1, 1, 3), nullptr);
    table.OnLoaded();
    EXPECT_EQ(table.GetGroup(1, 1, 3), nullptr);
    EXPECT_NE(table.GetGroup(1, 1, 1), nullptr);
    EXPECT_EQ(table.GetChapterProperties(1).size(), 1u);
}

} // namespace
