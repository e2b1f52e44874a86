/*
 * Tests for the board item table and for the parsing of its rows. Rows enter through AddItem in
 * table order, and the lookups by identity, group, type and collection page are answered from
 * caches derived from them, so any change to the rows has to drop those caches. Much of what is
 * checked is order: which of several matching rows wins, and in what sequence groups appear on a
 * page. Most collection tests share one sample table, whose expected lists and totals change with
 * every row added to it.
 */
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

#include "data/ItemDataSO.h"
#include "engine/base/Log.h"

namespace {

std::shared_ptr<BoardItemProperty> Row(ItemType type, int group, int value, std::vector<int> spawns = {},
                                       bool destroy = false) {
    auto row = std::make_shared<BoardItemProperty>();
    row->itemType = type;
    row->group = group;
    row->value = value;
    row->spawnGroupIds = std::move(spawns);
    row->destroy = destroy;
    return row;
}

// The groups come out in the map's own iteration order, so comparing the result checks the
// sequence as well as the content.
std::vector<int> Groups(const ItemDataSO::GroupMap& map) {
    std::vector<int> groups;
    for (const auto& [group, rows] : map)
        groups.push_back(group);
    return groups;
}

/// A small table: a generator and a chest, normal items listed out of group order, tools, consumables, a
/// quest item and an event box.
ItemDataSO SampleTable() {
    // The row order is part of the test data. Group 202 comes before 101 and tool 2 before tool 1,
    // to tell sorted pages from unsorted ones; groups 100 and 200 both spawn 102, to show which
    // origin wins. The groups 10002, 10101 and 10050 lie in the event range, with and without the
    // destroy flag and once as a normal item.
    ItemDataSO table;
    table.AddItem(Row(ItemType::Origin, 100, 1, {101, 102}));
    table.AddItem(Row(ItemType::Origin, 100, 2, {101, 102}));
    table.AddItem(Row(ItemType::B, 202, 1));
    table.AddItem(Row(ItemType::A, 101, 1));
    table.AddItem(Row(ItemType::A, 101, 2));
    table.AddItem(Row(ItemType::Origin, 200, 1, {201, 202, 102}));
    table.AddItem(Row(ItemType::Origin, 10, 1, {11}, true));
    table.AddItem(Row(ItemType::Consumable, 11, 1));
    table.AddItem(Row(ItemType::CustomerQuest, 501, 1));
    table.AddItem(Row(ItemType::MagicTool, 2, 1));
    table.AddItem(Row(ItemType::MagicTool, 1, 1));
    table.AddItem(Row(ItemType::Origin, 10002, 1, {11}, false));
    table.AddItem(Row(ItemType::Origin, 10101, 1, {11}, true));
    table.AddItem(Row(ItemType::A, 10050, 1));
    return table;
}

TEST(ItemDataSO, HighestValueOfAGroup) {
    ItemDataSO table;
    for (int v = 1; v <= 8; ++v)
        table.AddItem(Row(ItemType::A, 101, v));
    EXPECT_TRUE(table.IsHighestProperty(101, 8));
    // A value above the top of the group counts as highest too, so the test is "at least the
    // maximum" and not "equal to it". An unknown group has no maximum and gives false.
    EXPECT_TRUE(table.IsHighestProperty(101, 9));
    EXPECT_FALSE(table.IsHighestProperty(101, 7));
    EXPECT_FALSE(table.IsHighestProperty(999, 1));
    ASSERT_NE(table.GetMaxValueProperty(101), nullptr);
    EXPECT_EQ(table.GetMaxValueProperty(101)->value, 8);
    EXPECT_EQ(table.GetMaxValueProperty(999), nullptr);
}

// The two rows differ in type but share group 101 and value 1. The identity lookup returns the
// later one, while the group list keeps both in table order, so its length may exceed the number
// of distinct values.
TEST(ItemDataSO, DuplicateIdentityLaterRowWinsTheLookupBothStayInTheGroup) {
    ItemDataSO table;
    auto first = Row(ItemType::A, 101, 1);
    auto second = Row(ItemType::B, 101, 1);
    table.AddItem(first);
    table.AddItem(second);
    EXPECT_EQ(table.GetProperty(101, 1), second.get());
    EXPECT_EQ(table.GetProperty(IntPair{101, 1}), second.get());
    EXPECT_EQ(table.GetPropertiesByGroup(101), (ItemDataSO::Rows{first.get(), second.get()}));
    EXPECT_EQ(table.GetProperty(101, 2), nullptr);
    EXPECT_TRUE(table.GetPropertiesByGroup(7).empty());
}

TEST(ItemDataSO, RowsOfAnotherClassAreEmptyEntriesThatLookupsSkip) {
    struct OtherRow : ICsvGenerate {
        bool FromCsv(const CsvRowMap&) override { return true; }
    };
    ItemDataSO table;
    table.AddItem(std::make_shared<OtherRow>());
    table.AddItem(Row(ItemType::A, 101, 1));
    ASSERT_EQ(table.properties.size(), 2u);
    // The foreign row leaves a null entry in the list; the lookups built from it have to step over
    // it.
    EXPECT_EQ(table.properties[0], nullptr);
    EXPECT_NE(table.GetProperty(101, 1), nullptr);
    EXPECT_EQ(table.GetCollectionAllProperties().size(), 1u);
}

TEST(ItemDataSO, AddingOrClearingDropsTheCaches) {
    ItemDataSO table;
    table.AddItem(Row(ItemType::A, 101, 1));
    // This failed lookup is needed: it makes the table build its cache before the second row
    // arrives. Without it the test would pass even if AddItem left an old cache in place.
    EXPECT_EQ(table.GetProperty(101, 2), nullptr);
    table.AddItem(Row(ItemType::A, 101, 2));
    EXPECT_NE(table.GetProperty(101, 2), nullptr);
    EXPECT_TRUE(table.IsHighestProperty(101, 2));
    table.Clear();
    EXPECT_TRUE(table.properties.empty());
    EXPECT_EQ(table.GetProperty(101, 1), nullptr);
}

// Group 102 is spawned by 100 at values 1 and 2 and also by 200; the earliest row, 100 with value
// 1, is the answer. Group 103 is spawned by none and gives null.
TEST(ItemDataSO, OriginIsTheFirstRowSpawningTheGroup) {
    const ItemDataSO table = SampleTable();
    ASSERT_NE(table.GetOriginProperty(102), nullptr);
    EXPECT_EQ(table.GetOriginProperty(102)->group, 100);
    EXPECT_EQ(table.GetOriginProperty(102)->value, 1);
    EXPECT_EQ(table.GetOriginProperty(202)->group, 200);
    EXPECT_EQ(table.GetOriginProperty(201)->group, 200);
    EXPECT_EQ(table.GetOriginProperty(103), nullptr);
}

TEST(ItemDataSO, GroupsByItemType) {
    const ItemDataSO table = SampleTable();
    // Without the flag: every origin group in first-appearance order, event numbers included.
    EXPECT_EQ(Groups(table.GetGroupsByItemType(ItemType::Origin)),
              (std::vector<int>{100, 200, 10, 10002, 10101}));
    // With it: the event numbers 10000-19999 are left out, whatever their destroy flag.
    EXPECT_EQ(Groups(table.GetCollectionOrigin()), (std::vector<int>{100, 200}));
    // Group 10 and group 10101 both carry the destroy flag, but the latter is an event number, so
    // one box remains. The same flag keeps group 10 off the origin page above.
    EXPECT_EQ(Groups(table.GetCollectionBox()), (std::vector<int>{10}));
    EXPECT_TRUE(table.GetGroupsByItemType(ItemType::MiniBoard).Empty());
    EXPECT_TRUE(table.GetGroupsByItemType(ItemType::MiniBoard, true).Empty());
}

TEST(ItemDataSO, CollectionPages) {
    const ItemDataSO table = SampleTable();
    // Normal items sorted by group and not filtered; consumables by type order, then table order.
    EXPECT_EQ(Groups(table.GetCollectionItemNormal()), (std::vector<int>{101, 202, 10050}));
    // The two tools keep their table order, 2 before 1, and precede the consumable 11 and the
    // quest item 501. Sorting this page by group would break the expectation.
    EXPECT_EQ(Groups(table.GetCollectionConsumables()), (std::vector<int>{2, 1, 11, 501}));
    EXPECT_EQ(table.GetCollectionItemNormal().Find(101)->size(), 2u);

    std::vector<int> order;
    for (const BoardItemProperty* row : table.GetCollectionAllProperties())
        order.push_back(row->group);
    // The pages follow one another: normal items, origins, boxes, consumables. That is 4 + 3 + 1 +
    // 4 = 12 rows.
    EXPECT_EQ(order, (std::vector<int>{101, 101, 202, 10050, 100, 100, 200, 10, 2, 1, 11, 501}));
}

TEST(ItemDataSO, RegistrationCounts) {
    const ItemDataSO table = SampleTable();
    const std::set<std::pair<int, int>> registered = {{101, 1}, {100, 2}, {10002, 1}};
    auto isRegistered = [&](int group, int value) { return registered.contains({group, value}); };
    // Starting at -1, a value no count can have, shows that the call writes both results.
    int count = -1;
    int total = -1;
    table.GetCollectionRegistrationInfo(isRegistered, count, total);
    // The sample has 14 rows; the event origins 10002 and 10101 are on no page, which leaves 12.
    // Of the three registered items, 101 with value 1 and 100 with value 2 count.
    EXPECT_EQ(total, 12);
    EXPECT_EQ(count, 2) << "10002 is on no collection page";
    // Group 101 has two rows and one is registered, so one remains; an unknown group has nothing
    // left to register.
    EXPECT_EQ(table.GetGroupRemainingCount(101, isRegistered), 1);
    EXPECT_EQ(table.GetGroupRemainingCount(999, isRegistered), 0);
}

// List columns arrive as bracketed text and numbers as int32_t cells. The two charge intervals
// have different values, 150 and 15, so swapping the columns would be noticed.
TEST(BoardItemProperty, FromCsvReadsEveryColumn) {
    const CsvRowMap data = {
        {"type", "Origin"},
        {"group", int32_t(100)},
        {"value", int32_t(2)},
        {"reward", int32_t(0)},
        {"spawn_group_id", "[101,102]"},
        {"spawn_group_rates", "[75,25]"},
        {"spawn_items", ""},
        {"spawn_value_rates", "[95,5]"},
        {"resource", "item_100_2"},
        {"charge_count", int32_t(8)},
        {"charge_interval", int32_t(150)},
        {"full_charge_interval", int32_t(15)},
        {"destroy", "FALSE"},
        {"unlock_duration", int32_t(0)},
    };
    BoardItemProperty row;
    ASSERT_TRUE(row.FromCsv(data));
    EXPECT_EQ(row.itemType, ItemType::Origin);
    EXPECT_EQ(row.group, 100);
    EXPECT_EQ(row.value, 2);
    EXPECT_EQ(row.spawnGroupIds, (std::vector<int>{101, 102}));
    EXPECT_EQ(row.spawnGroupRates, (std::vector<int>{75, 25}));
    EXPECT_TRUE(row.spawnItems.empty());
    EXPECT_EQ(row.spawnValueRates, (std::vector<int>{95, 5}));
    EXPECT_EQ(row.resource, "item_100_2");
    EXPECT_EQ(row.chargeCount, 8);
    EXPECT_EQ(row.chargeInterval, 150);
    EXPECT_EQ(row.fullChargeInterval, 15);
    EXPECT_FALSE(row.destroy);
}

// Numbers given as text are accepted here as well. The charge and unlock columns are absent
// altogether, unlike the empty list cells, and the row still loads with zeros in their place.
TEST(BoardItemProperty, OptionalColumnsDefaultAndDestroyIsCaseSensitive) {
    CsvRowMap data = {{"type", "C"},       {"group", "103"},          {"value", "1"},
                      {"reward", "2"},     {"spawn_group_id", ""},    {"spawn_group_rates", ""},
                      {"spawn_items", ""}, {"spawn_value_rates", ""}, {"resource", "item_103_1"},
                      {"destroy", "True"}};
    BoardItemProperty row;
    ASSERT_TRUE(row.FromCsv(data));
    EXPECT_EQ(row.chargeCount, 0);
    EXPECT_EQ(row.unlockDuration, 0);
    EXPECT_FALSE(row.destroy) << "only TRUE and true count";
    for (const char* yes : {"TRUE", "true"}) {
        data["destroy"] = yes;
        ASSERT_TRUE(row.FromCsv(data));
        EXPECT_TRUE(row.destroy) << yes;
    }
}

// More columns than this are missing, but the message expected is the one for 'reward', the first
// gap after type, group and value.
TEST(BoardItemProperty, AMissingRequiredColumnFailsTheRow) {
    const CsvRowMap data = {{"type", "A"}, {"group", "101"}, {"value", "1"}};
    eng::LogCapture capture;
    BoardItemProperty row;
    EXPECT_FALSE(row.FromCsv(data));
    EXPECT_TRUE(capture.ContainsExact("[BoardItemProperty] FromCsv: the row has no column 'reward'"));
}

// The first pair differs in type and still counts as the same item; the second differs in value
// and does not.
TEST(BoardItemProperty, SameItemComparesIdentityOnly) {
    EXPECT_TRUE(Row(ItemType::A, 101, 2)->IsSameItem(*Row(ItemType::B, 101, 2)));
    EXPECT_FALSE(Row(ItemType::A, 101, 2)->IsSameItem(*Row(ItemType::A, 101, 3)));
}

} // namespace
