/*
 * Checks the plain data records and the loading of tables: board items and cells, merge items, the
 * default board, ad properties and CSV files. Tests build their input in memory or in a temporary
 * folder, then compare the resulting records and the logged messages. A LogCapture has to exist
 * before the call whose messages it checks. The data folder, the key-value store and the asset
 * root are shared by the whole process, so the tests that touch them reset the store or the root
 * when they finish with it.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "data/CellData.h"
#include "data/DefaultBoardData.h"
#include "data/ItemDataSO.h"
#include "data/LoadTable.h"
#include "data/MergeItemProperty.h"
#include "data/ParadeDataSO.h"
#include "engine/assets/AssetRoots.h"
#include "engine/base/Files.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "frame/types/AdsProperty.h"
#include "tests/game/data/DataPrinters.h"

namespace {

TEST(BoardRecords, NewRecordsAreEmpty) {
    // A const object without an initialiser compiles only when the class supplies its own
    // defaults, and those are what is checked here.
    const ItemData item;
    EXPECT_EQ(item.group, 0);
    EXPECT_EQ(item.value, 0);
    EXPECT_EQ(item.type, ItemType{});
    EXPECT_EQ(item.state, ItemState::Normal);
    EXPECT_EQ(item.originItemData, nullptr);
    EXPECT_EQ(item.bubbleData, nullptr);
    EXPECT_FALSE(item.isEventPassSet);
    EXPECT_FALSE(CellData().HasItem());
}

// Both conditions must hold. With a required level of 5, level 4 fails and 5 passes, and after
// Unlock the same 5 fails because nothing is left to unlock.
TEST(BoardRecords, CellUnlocksOnlyWhenLockedAndTheLevelIsReached) {
    CellUnlockData open;
    for (int level : {0, 5, 100})
        EXPECT_FALSE(open.CanUnlock(level));
    CellUnlockData locked;
    locked.isLocked = true;
    locked.requiredLevel = 5;
    EXPECT_FALSE(locked.CanUnlock(4));
    EXPECT_TRUE(locked.CanUnlock(5));
    locked.Unlock();
    EXPECT_FALSE(locked.CanUnlock(5));
}

TEST(MergeItemProperty, Construction) {
    struct Case {
        ItemType type;
        const char* text;
        int rates;
        MergeItemProperty expected;
    };
    // A rate of -1 asks for the type's default: 70 for A, 30 for B, 5 for C, while Origin keeps
    // -1. An explicit rate such as 9 is kept. Text that is not exactly two parts, like "5" or
    // "1_2_3", drops the given type and rate too and yields A 1_1 at 70.
    const Case cases[] = {
        {ItemType::B, "102_3", -1, MergeItemProperty(ItemType::B, 102, 3, 30)},
        {ItemType::C, "103_1", -1, MergeItemProperty(ItemType::C, 103, 1, 5)},
        {ItemType::Origin, "100_1", -1, MergeItemProperty(ItemType::Origin, 100, 1, -1)},
        {ItemType::A, "101_2", 9, MergeItemProperty(ItemType::A, 101, 2, 9)},
        {ItemType::C, "5", 3, MergeItemProperty(ItemType::A, 1, 1, 70)},
        {ItemType::C, "1_2_3", 3, MergeItemProperty(ItemType::A, 1, 1, 70)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeItemProperty(c.type, c.text, c.rates), c.expected) << c.text;
    // The constructor that takes numbers applies the same default for -1.
    EXPECT_EQ(MergeItemProperty(ItemType::A, 101, 1, -1).Rates, 70);

    // Two parts are not enough, they must be numbers as well. "x_1" gives the same fallback, and
    // the log quotes the text.
    eng::LogCapture capture;
    EXPECT_EQ(MergeItemProperty(ItemType::B, "x_1", 3), MergeItemProperty(ItemType::A, 1, 1, 70));
    EXPECT_TRUE(capture.ContainsExact("[MergeItemProperty] invalid item text 'x_1'"));
}

// Carries generator and bubble data, so the lookup test has something to strip.
std::shared_ptr<CellData> ItemCell(int group) {
    auto cell = std::make_shared<CellData>();
    cell->itemData = std::make_shared<ItemData>();
    cell->itemData->group = group;
    cell->itemData->originItemData = std::make_shared<OriginItemData>();
    cell->itemData->bubbleData = std::make_shared<BubbleData>();
    return cell;
}

TEST(DefaultBoardData, CellLookupStripsGeneratorAndBubbleDataInTheAsset) {
    DefaultBoardData board;
    board.Repair();
    ASSERT_EQ(board.cells.size(), 63u);
    // Cells are stored row by row, seven to a row: (3, 5) is 3 + 7 * 5 = 38.
    board.cells[3 + 7 * 5] = ItemCell(100);

    // The lookup changes the board itself: it returns the stored cell, not a copy, with the two
    // parts already removed from it.
    const auto cell = board.GetCellData(3, 5);
    EXPECT_EQ(cell, board.cells[38]) << "the stored cell itself";
    EXPECT_EQ(board.cells[38]->itemData->originItemData, nullptr);
    EXPECT_EQ(board.cells[38]->itemData->bubbleData, nullptr);

    // x runs from 0 to 6, so 7 is outside, and so is -1. Both give an empty cell instead of null,
    // which lets callers skip a null check.
    const auto outside = board.GetCellData(7, 8);
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(outside->HasItem());
    EXPECT_EQ(outside->unlockData, nullptr);
    EXPECT_NE(board.GetCellData(-1, 0), nullptr);
}

// Repair fills two kinds of gap: an array of 10 grows to 63, and a null entry within it gets a
// cell.
TEST(DefaultBoardData, RepairKeepsTheArrayWhole) {
    DefaultBoardData board;
    board.cells.resize(10);
    board.Repair();
    EXPECT_EQ(board.cells.size(), 63u);
    board.cells[5] = nullptr;
    board.Repair();
    EXPECT_NE(board.cells[5], nullptr);
}

TEST(DefaultBoardData, BuildTakesItemTypesFromTheItemTable) {
    ItemDataSO items;
    auto generator = std::make_shared<BoardItemProperty>();
    generator->itemType = ItemType::Origin;
    generator->group = 100;
    generator->value = 1;
    items.AddItem(generator);

    // Four cases: a known item at (3, 5), a locked cell with no item, an item the table lacks at
    // (1, 1), and a position past the right edge. The rows give no item type, so Origin can only
    // come from the item table.
    const std::vector<CsvRowMap> rows = {
        {{"x", int32_t(3)},
         {"y", int32_t(5)},
         {"locked", "FALSE"},
         {"required_level", int32_t(0)},
         {"item", "100_1"},
         {"state", "Box"}},
        {{"x", int32_t(0)},
         {"y", int32_t(0)},
         {"locked", "TRUE"},
         {"required_level", int32_t(99)},
         {"item", ""},
         {"state", "Normal"}},
        {{"x", int32_t(1)},
         {"y", int32_t(1)},
         {"locked", "FALSE"},
         {"required_level", int32_t(0)},
         {"item", "999_1"},
         {"state", "Normal"}},
        {{"x", int32_t(7)},
         {"y", int32_t(0)},
         {"locked", "FALSE"},
         {"required_level", int32_t(0)},
         {"item", ""},
         {"state", "Normal"}},
    };
    eng::LogCapture capture;
    const auto board = DefaultBoardData::Build(rows, &items);
    ASSERT_EQ(board->cells.size(), 63u);
    const auto& cell = board->cells[38];
    ASSERT_TRUE(cell->HasItem());
    EXPECT_EQ(cell->itemData->type, ItemType::Origin);
    EXPECT_EQ(cell->itemData->state, ItemState::Box);
    EXPECT_FALSE(cell->unlockData->isLocked);
    EXPECT_TRUE(board->cells[0]->unlockData->isLocked);
    EXPECT_EQ(board->cells[0]->unlockData->requiredLevel, 99);
    // Index 8 is (1, 1). The unknown item is logged and left out, and the build carries on with
    // the next row.
    EXPECT_FALSE(board->cells[8]->HasItem());
    EXPECT_TRUE(
        capture.ContainsExact("[DefaultBoardData] cell (1, 1) holds '999_1', which the item table lacks"));
    EXPECT_TRUE(capture.ContainsExact("[DefaultBoardData] no cell (7, 0)"));
    EXPECT_EQ(board->cells[20]->unlockData, nullptr) << "a position without a row stays an empty cell";
}

TEST(AdsProperty, TakesTheAdvertisingIdFromTheKeyValueStore) {
    // mkdtemp writes the final name over the X characters, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "qh-ads-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    eng::Files::SetDataFolder(folder);
    eng::KeyValueStore::ResetForTests();

    // The id is read when the object is built. This one is made before the key exists and gets an
    // empty id, the later one picks up the stored text.
    const AdsProperty none("energy_shop", 5, "Energy", 30);
    EXPECT_EQ(none.AdId, "");
    EXPECT_EQ(none.AdPlacement, "energy_shop");
    EXPECT_EQ(none.RewardType, "Energy");
    EXPECT_EQ(none.RewardAmount, 30);
    eng::KeyValueStore::SetString("ad_id", "abc-123");
    EXPECT_EQ(AdsProperty("roulette", 5, "Dia", 1).AdId, "abc-123");

    eng::KeyValueStore::ResetForTests();
    // With an error code, remove_all reports a failed cleanup there instead of throwing.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// The folder part of a resource path is dropped. Some names do not match their file and are
// translated, such as OrderWaveDatabase to order_wave.
TEST(LoadTable, ResourcePathsMapToTableFiles) {
    EXPECT_EQ(TableLoader::TableName("DataSO/merge_item"), "merge_item");
    EXPECT_EQ(TableLoader::TableName("DefaultBoardData"), "default_board");
    EXPECT_EQ(TableLoader::TableName("OrderWaveDatabase"), "order_wave");
    EXPECT_EQ(TableLoader::TablePath("parade_sakura"), QH_ASSETS_DIR "/tables/parade_sakura.csv");
}

TEST(LoadTable, OneObjectPerPathAndNullForAMissingFile) {
    const auto parade = LoadTable<ParadeDataSO>("parade_sakura");
    ASSERT_NE(parade, nullptr);
    EXPECT_EQ(parade->key, "parade_sakura");
    // Asking again for the same path gives the same object, so a change made through one pointer
    // shows through the other.
    EXPECT_EQ(LoadTable<ParadeDataSO>("parade_sakura"), parade);

    eng::LogCapture capture;
    EXPECT_EQ(LoadTable<ParadeDataSO>("DataSO/no_such_table"), nullptr);
    EXPECT_TRUE(capture.ContainsExact("CSV file not found: " QH_ASSETS_DIR "/tables/no_such_table.csv"));
}

TEST(LoadTable, ARowThatLostItsLastCellIsReadWithoutItAndTheWholeTableLoads) {
    // The shipped item table, copied with one row that lost its last cell (it used to lose the whole table).
    const std::string root = (std::filesystem::temp_directory_path() / "qh-tables-XXXXXX").string();
    std::string folder = root;
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::filesystem::create_directories(folder + "/tables");
    // The path is taken before SetShipped below, while it still leads to the real tables.
    std::ifstream in(TableLoader::TablePath("DataSO/merge_item"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GT(lines.size(), 10u);
    const std::string cut = lines[3];
    lines[3] = cut.substr(0, cut.rfind(','));
    std::ofstream out(folder + "/tables/merge_item.csv");
    for (const std::string& line : lines)
        out << line << "\n";
    // Flushes the copy to disk before the loader opens it.
    out.close();

    eng::AssetRoots::SetShipped(folder);
    eng::LogCapture capture;
    const auto table = LoadTable<ItemDataSO>("DataSO/merge_item");
    // The root goes back before the first assertion on the table. A failed ASSERT leaves the test
    // at once and would otherwise keep later tests on the deleted folder.
    eng::AssetRoots::Reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->properties.size(), lines.size() - 1) << "every row but the header";
    EXPECT_TRUE(capture.Contains("merge_item.csv: line 4 has 13 cells for 14 columns"));
    EXPECT_TRUE(capture.Errors().empty());
    // Its group and level are its second and third cells.
    const size_t group = cut.find(',') + 1;
    const size_t level = cut.find(',', group) + 1;
    EXPECT_NE(table->GetProperty(std::stoi(cut.substr(group)), std::stoi(cut.substr(level))), nullptr);
    EXPECT_NE(table->GetProperty(1, 1), nullptr);
}

} // namespace
