/*
 * Checks how the wave table is built from CSV rows: rows are grouped by wave, rows whose
 * requirement count does not fit the card are left out, and lookups of unknown waves or orders
 * give defined results. The first two tests make their rows in code; the last loads the real table
 * and expects nothing to be rejected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/orders/OrderWaveDatabase.h"
#include "data/CSVReader.h"
#include "data/LoadTable.h"
#include "engine/base/Log.h"

namespace {

// The default rewards make a valid row, so a case spells out only what it tests.
CsvRowMap Row(int wave, int num, const std::string& items, const std::string& rewards = "[(Gold,0,10)]",
              const std::string& extras = "[]") {
    return {{"wave", CsvValue(std::to_string(wave))},
            {"order_num", CsvValue(std::to_string(num))},
            {"character_id", CsvValue(std::string("5"))},
            {"merge_items", CsvValue(items)},
            {"rewards", CsvValue(rewards)},
            {"extra_rewards", CsvValue(extras)}};
}

} // namespace

TEST(OrderWaveDatabase, RowsGoToTheirWaveAndOversizedOrdersAreLeftOut) {
    struct Case {
        const char* name;
        CsvRowMap row;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"one requirement", Row(1, 0, "[101_3]"), true},
        {"three requirements", Row(1, 1, "[101_2,102_1,101_1]"), true},
        {"four requirements do not fit the card", Row(1, 2, "[101_2,102_1,101_1,102_2]"), false},
        {"no requirement", Row(1, 2, "[]"), false},
        {"next wave", Row(2, 0, "[102_2]", "[(Gold,0,25)]", "[(Energy,0,10)]"), true},
    };
    std::vector<CsvRowMap> rows;
    for (const Case& c : cases)
        rows.push_back(c.row);
    eng::LogCapture log;
    auto db = OrderWaveDatabase::Build(rows);

    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->WaveCount(), 2);
    EXPECT_EQ(db->GetWaveData(1)->OrderCount(), 2);
    EXPECT_EQ(db->GetWaveData(2)->OrderCount(), 1);
    // One message for each rejected row: the one with four requirements and the one with none.
    EXPECT_EQ(log.Count("[OrderWaveDatabase]"), 2);
    const OrderProperty& second = *db->GetWaveData(1)->properties[1];
    ASSERT_EQ(second.mergeItems.size(), 3u);
    EXPECT_EQ(second.mergeItems[1], MergeItemProperty(ItemType::B, 102, 1, -1)) << "kind from the item table";
    EXPECT_EQ(db->GetWaveData(2)->properties[0]->extraRewardItems,
              (std::vector<RewardItem>{RewardItem(RewardType::Energy, "", 10)}));
    // A wave that is not in the table gives null, not an empty wave.
    EXPECT_EQ(db->GetWaveData(3), nullptr);
}

TEST(OrderWaveDatabase, WaveLookups) {
    auto db = OrderWaveDatabase::Build({Row(1, 0, "[101_3]"), Row(1, 1, "[101_4]")});
    auto wave = db->GetWaveData(1);
    struct Case {
        int num;
        bool has;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.num);
        std::shared_ptr<OrderProperty> prop;
        EXPECT_EQ(wave->HasProp(c.num), c.has);
        EXPECT_EQ(wave->TryGetOrderProp(c.num, prop), c.has);
        // A miss still hands out an order, one without requirements, so the caller gets no null
        // pointer.
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->mergeItems.empty(), !c.has);
    }

    auto other = std::make_shared<OrderWave>();
    // Number 1 is taken, so nothing is replaced; 5 is free and is added.
    db->AddOrUpdateWave(1, other);
    EXPECT_EQ(db->GetWaveData(1), wave) << "an existing wave stays";
    db->AddOrUpdateWave(5, other);
    EXPECT_TRUE(db->HasWave(5));
    db->ClearDatabase();
    EXPECT_EQ(db->WaveCount(), 0);
}

TEST(OrderWaveDatabase, TheShippedTableLoadsWhole) {
    eng::LogCapture log;
    auto db = LoadTable<OrderWaveDatabase>(OrderWaveDatabase::RESOURCE_PATH);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(log.Count("[OrderWaveDatabase]"), 0);
    EXPECT_GE(db->WaveCount(), 40);
    // The number of an order has to equal its position, so the numbers run from 0 without gaps or
    // repeats within a wave.
    for (const auto& [number, wave] : db->orderDatabase)
        for (int i = 0; i < wave->OrderCount(); ++i)
            EXPECT_EQ(wave->properties[size_t(i)]->orderNum, i) << "wave " << number;
}
