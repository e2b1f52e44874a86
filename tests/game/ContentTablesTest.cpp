// Checks the shipped tables against the rules the game code relies on, so a bad edit of a CSV fails the
// build.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/CharacterDataSO.h"
#include "data/ConvertValue.h"
#include "data/CSVReader.h"
#include "data/CustomerQuestSO.h"
#include "data/CutsceneDataSO.h"
#include "data/DailyGiftDataSO.h"
#include "data/DailyQuestSO.h"
#include "data/DefaultBoardData.h"
#include "data/InventoryDataSO.h"
#include "data/ItemDataSO.h"
#include "data/LevelUpDataSO.h"
#include "data/LoadTable.h"
#include "data/MergeItemProperty.h"
#include "data/MetaDataSO.h"
#include "data/MiniBoardEventScheduleSO.h"
#include "data/ParadeDataSO.h"
#include "data/PassDataSO.h"
#include "engine/base/Csv.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "tests/game/data/DataPrinters.h"

namespace {

// Each key names a daily_gift_ and a parade_ table and is also the map key of both in the fixture,
// so "picnic" stands for daily_gift_picnic and parade_picnic. A key added here needs both tables.
const std::vector<std::string> EVENT_KEYS = {"snowflake", "picnic", "easter", "sakura"};
// These are item group numbers, one per event. Their box groups are derived by adding 100, 200 and
// 300, so 10001 comes with 10101, 10201 and 10301.
const std::vector<int> EVENT_TYPES = {10001, 10002, 10003, 10004};

// The path is joined at compile time, so QH_ASSETS_DIR has to be a string literal. Only the raw
// syntax check uses this folder; the other tests get their paths through TableLoader.
std::string TablesFolder() {
    return QH_ASSETS_DIR "/tables";
}

/// Every row of a table file run through a fresh row object, reporting each log line and failed import.
template <class Row> void ExpectCleanImport(const std::string& resourcePath) {
    SCOPED_TRACE(resourcePath);
    // The capture starts before the file is read, so lines logged while reading count as well as
    // those logged by the row imports.
    eng::LogCapture capture;
    const auto rows = TableLoader::ReadRows(resourcePath);
    // A failed ASSERT leaves only this helper, so the calling test still goes on to the next
    // table.
    ASSERT_TRUE(rows.has_value());
    EXPECT_FALSE(rows->empty());
    for (std::size_t i = 0; i < rows->size(); ++i) {
        // A new row object each time keeps a value left by an earlier row from hiding a cell that
        // fails to import.
        Row row;
        EXPECT_TRUE(row.FromCsv((*rows)[i])) << "data row " << i + 1;
    }
    // A logged line is a failure of its own, even where FromCsv returned true.
    for (const eng::LogLine& line : capture.Lines())
        ADD_FAILURE() << line.text;
}

/// One order of order_wave.csv, read with the order database's rules.
struct WaveOrder {
    // Waves count from 1 and appear in the file in ascending order, without a gap.
    int wave = 0;
    // The position within the wave, counted from 0 and starting again with each wave.
    int orderNum = 0;
    int characterId = 0;
    // One to three different items; the OrderWaves test holds the limits.
    std::vector<MergeItemProperty> mergeItems;
    // Exactly one gold and one experience reward, in that order, both derived from the weight of
    // mergeItems.
    std::vector<RewardItem> rewards;
    // No formula is tied to these; they are checked only as part of AllRewards.
    std::vector<RewardItem> extraRewards;
};

/// One slot of roulette.csv.
struct RouletteSlot {
    std::string list;
    int slot = 0;
    RewardItem reward;
};

// Shares one load of the tables between all tests. GoogleTest runs SetUpTestSuite once before the
// first test, the results stay in static members, and the tests read them from there.
// EveryTableLoads reports a table that failed to load; AllRewards and the content tests
// dereference the pointers without asking again. Orders and roulette slots have no table class
// here, so ReadWaves and ReadRoulette parse them into plain structs and can be run again at any
// time.
class ContentTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        items = LoadTable<ItemDataSO>("DataSO/merge_item");
        characters = LoadTable<CharacterDataSO>("DataSO/character");
        levels = LoadTable<LevelUpDataSO>("DataSO/level_up");
        meta = LoadTable<MetaDataSO>("DataSO/meta");
        cutscenes = LoadTable<CutsceneDataSO>("DataSO/cutscene");
        inventory = LoadTable<InventoryDataSO>("DataSO/inven_cost");
        customerQuests = LoadTable<CustomerQuestSO>("DataSO/customer_quest");
        dailyQuests = LoadTable<DailyQuestSO>("DataSO/daily_quest");
        schedule = LoadTable<MiniBoardEventScheduleSO>("DataSO/event_schedule_miniboard");
        passes = LoadTable<PassDataSO>("DataSO/pass_reward");
        board = LoadTable<DefaultBoardData>("DefaultBoardData");
        gifts["basic"] = LoadTable<DailyGiftDataSO>("daily_gift_basic");
        for (const std::string& key : EVENT_KEYS) {
            gifts[key] = LoadTable<DailyGiftDataSO>("daily_gift_" + key);
            parades[key] = LoadTable<ParadeDataSO>("parade_" + key);
        }
        // This has to follow the loading of items, because each ordered item takes its type from
        // that table.
        ReadWaves();
        ReadRoulette();
    }

    static void ReadWaves() {
        // The function runs a second time under a log capture. Without the clear every order would
        // be listed twice, and the wave numbering would jump back to 1 in the middle of the list.
        waves.clear();
        for (const CsvRowMap& row : CSVReader::Read(TableLoader::TablePath("OrderWaveDatabase"), false)) {
            WaveOrder order;
            order.wave = ConvertValue::ToInt(row.at("wave"));
            order.orderNum = ConvertValue::ToInt(row.at("order_num"));
            order.characterId = ConvertValue::ToInt(row.at("character_id"));
            for (const std::string& text : ConvertValue::ToStringArray(row.at("merge_items"))) {
                // In the pair, x is the item group and y the level within the group.
                const IntPair identity = ConvertValue::ToIntPair(text);
                // The set-up reaches this point even if the item table did not load, hence the
                // test for null. An unknown item gets the default type here and is reported later
                // by OrderWaves, which looks up each item again.
                const BoardItemProperty* property = items ? items->GetProperty(identity) : nullptr;
                // The -1 is passed in place of a rate. OrderWaves then expects Rates to equal the
                // groupRates entry of the item's type, and builds its own comparison item with the
                // same -1.
                order.mergeItems.emplace_back(property ? property->itemType : ItemType{}, identity.x,
                                              identity.y, -1);
            }
            order.rewards = ConvertValue::ParseItemArray(row.at("rewards"));
            order.extraRewards = ConvertValue::ParseItemArray(row.at("extra_rewards"));
            waves.push_back(std::move(order));
        }
    }

    static void ReadRoulette() {
        // Cleared for the same reason as the waves: a second read would otherwise give each list
        // the slots 0 to 7 twice.
        roulette.clear();
        for (const CsvRowMap& row : CSVReader::Read(TableLoader::TablePath("roulette"), false))
            roulette.push_back({row.at("list").Text(), ConvertValue::ToInt(row.at("slot")),
                                ConvertValue::ParseItem(row.at("reward"))});
    }

    /// Every reward of every shipped table, with where it comes from.
    static std::vector<std::pair<std::string, RewardItem>> AllRewards() {
        std::vector<std::pair<std::string, RewardItem>> all;
        // Appends each reward with its source text, so that a failure in the flat list can still
        // be traced to its table and row.
        auto add = [&all](const std::string& where, const std::vector<RewardItem>& rewards) {
            for (const RewardItem& reward : rewards)
                all.emplace_back(where, reward);
        };
        for (const auto& [level, row] : levels->properties)
            add("level " + std::to_string(level), row->rewardItems);
        for (const auto& row : meta->properties)
            add("meta " + std::to_string(row->chapter) + "." + std::to_string(row->scene), row->rewardItems);
        for (const auto& row : customerQuests->properties) {
            // A goal carries a single reward, so it is wrapped in a one-element list to fit the
            // helper.
            for (const CustomerQuestGoals& goal : row->goals)
                add("customer quest " + std::to_string(row->id), {goal.reward});
            add("customer quest " + std::to_string(row->id), row->clearRewards);
        }
        for (const auto& [id, row] : dailyQuests->properties)
            add("daily quest " + std::to_string(id), {row->rewardItem});
        for (const auto& [key, table] : gifts)
            for (const auto& row : table->properties)
                add("daily gift " + key, row->rewards);
        for (const auto& [key, table] : parades)
            for (const auto& row : table->properties)
                add("parade " + key, row->rewards);
        // The four passes hold the same kind of step, so the loop goes over pointers to the lists
        // and copies none of them.
        for (const auto* steps :
             {&passes->attendancePass, &passes->levelPass, &passes->mergePass, &passes->orderPass})
            for (const auto& row : *steps) {
                add("pass", row->normalRewards);
                add("pass", row->premiumRewards);
            }
        for (const WaveOrder& order : waves) {
            add("wave " + std::to_string(order.wave), order.rewards);
            add("wave " + std::to_string(order.wave), order.extraRewards);
        }
        for (const RouletteSlot& slot : roulette)
            add("roulette " + slot.list, {slot.reward});
        return all;
    }

    // The highest level of a group, or 0 if the group has no items. The 0 makes a comparison such
    // as "at least 3 levels" fail for an unknown group, where a null row would have to be handled
    // by the caller.
    static int MaxLevel(int group) {
        const BoardItemProperty* top = items->GetMaxValueProperty(group);
        return top ? top->value : 0;
    }

    static inline std::shared_ptr<ItemDataSO> items;
    static inline std::shared_ptr<CharacterDataSO> characters;
    static inline std::shared_ptr<LevelUpDataSO> levels;
    static inline std::shared_ptr<MetaDataSO> meta;
    static inline std::shared_ptr<CutsceneDataSO> cutscenes;
    static inline std::shared_ptr<InventoryDataSO> inventory;
    static inline std::shared_ptr<CustomerQuestSO> customerQuests;
    static inline std::shared_ptr<DailyQuestSO> dailyQuests;
    static inline std::shared_ptr<MiniBoardEventScheduleSO> schedule;
    static inline std::shared_ptr<PassDataSO> passes;
    static inline std::shared_ptr<DefaultBoardData> board;
    // Holds "basic" as well as the event keys.
    static inline std::map<std::string, std::shared_ptr<DailyGiftDataSO>> gifts;
    // Holds the event keys only; there is no basic parade.
    static inline std::map<std::string, std::shared_ptr<ParadeDataSO>> parades;
    static inline std::vector<WaveOrder> waves;
    static inline std::vector<RouletteSlot> roulette;
};

TEST_F(ContentTables, EveryTableLoads) {
    // The tables are of different types, so their addresses are cast to a common pointer type to
    // fit in one list. The first null ends the test.
    for (const void* table :
         {static_cast<const void*>(items.get()), static_cast<const void*>(characters.get()),
          static_cast<const void*>(levels.get()), static_cast<const void*>(meta.get()),
          static_cast<const void*>(cutscenes.get()), static_cast<const void*>(inventory.get()),
          static_cast<const void*>(customerQuests.get()), static_cast<const void*>(dailyQuests.get()),
          static_cast<const void*>(schedule.get()), static_cast<const void*>(passes.get()),
          static_cast<const void*>(board.get())})
        ASSERT_NE(table, nullptr);
    for (const auto& [key, table] : gifts)
        ASSERT_NE(table, nullptr) << key;
    for (const auto& [key, table] : parades)
        ASSERT_NE(table, nullptr) << key;
    EXPECT_FALSE(waves.empty());
    EXPECT_FALSE(roulette.empty());
}

TEST_F(ContentTables, EveryRowImportsWithoutALogLine) {
    ExpectCleanImport<BoardItemProperty>("DataSO/merge_item");
    ExpectCleanImport<CharacterProperty>("DataSO/character");
    ExpectCleanImport<LevelUpProperty>("DataSO/level_up");
    ExpectCleanImport<MetaProperty>("DataSO/meta");
    ExpectCleanImport<CutsceneProperty>("DataSO/cutscene");
    ExpectCleanImport<InventoryProperty>("DataSO/inven_cost");
    ExpectCleanImport<CustomerQuestProperty>("DataSO/customer_quest");
    ExpectCleanImport<QuestProperty>("DataSO/daily_quest");
    ExpectCleanImport<MiniBoardScheduleProperty>("DataSO/event_schedule_miniboard");
    ExpectCleanImport<PassProperty>("DataSO/pass_reward");
    ExpectCleanImport<DailyGiftProperty>("daily_gift_basic");
    for (const std::string& key : EVENT_KEYS) {
        ExpectCleanImport<DailyGiftProperty>("daily_gift_" + key);
        ExpectCleanImport<ParadeCellProperty>("parade_" + key);
    }
    // The tables without a row class: read them again under a capture.
    eng::LogCapture capture;
    // This refills the shared list from the same file, so tests that run later find the same
    // orders as before.
    ReadWaves();
    ReadRoulette();
    // The built board is thrown away, since only the log lines matter here. The board the other
    // tests use remains the one from the set-up.
    DefaultBoardData::Build(CSVReader::Read(TableLoader::TablePath("DefaultBoardData"), false), items.get());
    for (const eng::LogLine& line : capture.Lines())
        ADD_FAILURE() << line.text;
}

TEST_F(ContentTables, CsvSyntax) {
    // Matches a whole cell made of one to three digits followed by groups of exactly three, such
    // as 1,234 or -1,234,567. A cell like 12,34 does not match.
    const std::regex thousands("^-?[0-9]{1,3}(,[0-9]{3})+$");
    int files = 0;
    // The iterator does not descend into subfolders, so only tables lying directly in this folder
    // are checked and counted.
    for (const auto& entry : std::filesystem::directory_iterator(TablesFolder())) {
        if (entry.path().extension() != ".csv") continue;
        ++files;
        const std::string name = entry.path().filename().string();
        // Binary mode keeps the bytes as they are; a text-mode read on some platforms would turn
        // CR LF into LF and hide what the next check looks for.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string content = text.str();
        EXPECT_EQ(content.find('\r'), std::string::npos) << name << ": line ends are LF";
        EXPECT_TRUE(content.ends_with("\n")) << name;
        // Together with the check above, this means the file ends in exactly one line end, because
        // a blank last line also gives two in a row.
        EXPECT_EQ(content.find("\n\n"), std::string::npos) << name << ": a blank line is skipped silently";

        const auto table = eng::Csv::Parse(content);
        // Parsing must succeed before the cells can be looked at, so a file that does not parse
        // ends the whole test here.
        ASSERT_TRUE(table.Ok()) << name << ": " << table.ErrorText();
        std::istringstream lines(content);
        std::string line;
        std::getline(lines, line);
        int lineNumber = 1;
        // This pass works on the raw text, because a row that the reader skips would leave no
        // trace in the rows it returns.
        while (std::getline(lines, line)) {
            ++lineNumber;
            EXPECT_FALSE(line.starts_with(","))
                << name << ":" << lineNumber << ": a row with an empty first cell is skipped";
        }
        for (const eng::CsvRow& row : table.Value().Rows()) {
            for (std::size_t i = 0; i < row.Size(); ++i) {
                const std::string& cell = row.Get(i);
                SCOPED_TRACE(name + ":" + std::to_string(row.Line()) + ": '" + cell + "'");
                EXPECT_FALSE(std::regex_match(cell, thousands)) << "no thousands separators";
                // Reward triples must be joined by exactly "),(" and array elements carry no blanks.
                EXPECT_EQ(cell.find(", "), std::string::npos);
                EXPECT_EQ(cell.find(" ,"), std::string::npos);
            }
        }
    }
    // Guards against a folder that is empty or half filled, where the loop would find nothing to
    // complain about. The set-up reads the same number of tables: ten DataSO names, the board, the
    // waves, the roulette, five daily gifts and four parades make 22.
    EXPECT_GE(files, 22);
}

TEST_F(ContentTables, ItemLevelsAreContiguousAndUnique) {
    std::map<int, std::set<int>> levelsByGroup;
    for (const auto& row : items->properties) {
        // The insert reports false if the level is already in the set, which is how a repeated
        // group and level is found.
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(levelsByGroup[row->group].insert(row->value).second)
            << row->group << "_" << row->value << " twice";
        // The sprite name follows from the identity: group 101 at level 3 must name item_101_3.
        EXPECT_EQ(row->resource, "item_" + std::to_string(row->group) + "_" + std::to_string(row->value));
        EXPECT_NE(row->itemType, ItemType{}) << row->group << "_" << row->value;
    }
    for (const auto& [group, values] : levelsByGroup) {
        EXPECT_EQ(*values.begin(), 1) << group;
        // The set is sorted and free of duplicates, so starting at 1 and ending at its own size
        // leaves no room for a gap. Levels 1, 2 and 4 give a size of 3 but a last value of 4, and
        // fail.
        EXPECT_EQ(*values.rbegin(), static_cast<int>(values.size())) << group << ": a level is missing";
        for (const BoardItemProperty* row : items->GetPropertiesByGroup(group))
            EXPECT_EQ(row->itemType, items->GetProperty(group, 1)->itemType)
                << group << ": one kind per group";
    }
}

TEST_F(ContentTables, SpawnListsNameItemsThatExist) {
    for (const auto& row : items->properties) {
        const std::string id = std::to_string(row->group) + "_" + std::to_string(row->value);
        const bool spawns = !row->spawnGroupIds.empty() || !row->spawnItems.empty();
        // The check works both ways: an Origin item without a spawn list fails just as another
        // kind of item with one does.
        EXPECT_EQ(spawns, row->itemType == ItemType::Origin) << id << ": only generators and chests spawn";
        // An item spawns either from groups or from a fixed list of items, never both, and
        // spawnValueRates means something different in each case.
        if (!row->spawnGroupIds.empty()) {
            EXPECT_TRUE(row->spawnItems.empty()) << id;
            EXPECT_EQ(row->spawnGroupRates.size(), row->spawnGroupIds.size()) << id;
            // With groups, the value rates are counted against the levels of the spawned group.
            // Three rates need a group that reaches level 3 or more; one that stops at 2 would
            // leave a rate without an item.
            for (int group : row->spawnGroupIds)
                EXPECT_GE(MaxLevel(group), static_cast<int>(row->spawnValueRates.size()))
                    << id << " spawns " << group;
        } else if (!row->spawnItems.empty()) {
            // With a fixed list, each rate belongs to the item at the same position, so both lists
            // must have the same length.
            EXPECT_EQ(row->spawnValueRates.size(), row->spawnItems.size()) << id;
            for (const std::string& text : row->spawnItems)
                EXPECT_NE(items->GetProperty(ConvertValue::ToIntPair(text)), nullptr)
                    << id << " spawns " << text;
        }
        if (spawns) {
            EXPECT_FALSE(row->spawnValueRates.empty()) << id;
            EXPECT_GT(row->chargeCount, 0) << id;
        }
    }
}

TEST_F(ContentTables, GeneratorsAndChests) {
    for (const auto& [group, rows] : items->GetGroupsByItemType(ItemType::Origin)) {
        // The first row decides whether the group counts as chests or generators, and every row is
        // then held to that.
        const bool chest = rows.front()->destroy;
        for (const BoardItemProperty* row : rows) {
            EXPECT_EQ(row->destroy, chest) << group << ": a group is all chests or all generators";
            if (chest) {
                EXPECT_GE(row->unlockDuration, 1) << group << "_" << row->value;
                EXPECT_EQ(row->chargeInterval, 0) << group << "_" << row->value << ": chests do not recharge";
            } else {
                EXPECT_GT(row->chargeInterval, 0) << group << "_" << row->value;
                EXPECT_GT(row->fullChargeInterval, 0) << group << "_" << row->value;
            }
        }
        // Levels have no gaps, so the absence of level 4 means that a chest group ends at level 3
        // at the latest.
        if (chest) {
            EXPECT_EQ(items->GetProperty(group, 4), nullptr) << group << ": no chest at level 4";
        } else {
            EXPECT_NE(items->GetProperty(group, 4), nullptr) << group << ": every generator has level 4";
        }
    }
}

TEST_F(ContentTables, ItemsTheCodeExpects) {
    // A group with an inclusive range of levels that must exist and be of one type. Levels outside
    // the range are not judged here.
    struct Expected {
        int group;
        int fromLevel;
        int toLevel;
        ItemType type;
    };
    std::vector<Expected> expected = {
        {101, 1, 4, ItemType::A},
        {11, 1, 3, ItemType::Consumable},
        {21, 1, 3, ItemType::Consumable},
        {31, 1, 3, ItemType::Consumable},
        {1, 1, 6, ItemType::MagicTool},
        {2, 1, 6, ItemType::MagicTool},
        {3, 1, 6, ItemType::MagicTool},
        {4, 1, 6, ItemType::MagicTool},
        {5, 1, 1, ItemType::MagicTool},
        {6, 1, 1, ItemType::MagicTool},
        {10, 1, 3, ItemType::Origin},
        {20, 1, 3, ItemType::Origin},
        {30, 1, 3, ItemType::Origin},
        {300, 4, 4, ItemType::Origin},
        {400, 4, 4, ItemType::Origin},
        {501, 1, 3, ItemType::CustomerQuest},
        {502, 1, 3, ItemType::CustomerQuest},
        {503, 1, 3, ItemType::CustomerQuest},
    };
    // Each event adds its own ten-level item group and three one-level box groups; for 10002 these
    // are 10102, 10202 and 10302.
    for (int type : EVENT_TYPES) {
        expected.push_back({type, 1, 10, ItemType::MiniBoard});
        for (int box : {100, 200, 300})
            expected.push_back({type + box, 1, 1, ItemType::Origin});
    }
    for (const Expected& e : expected) {
        for (int v = e.fromLevel; v <= e.toLevel; ++v) {
            const BoardItemProperty* row = items->GetProperty(e.group, v);
            // The row is dereferenced next, so a missing item has to stop the test.
            ASSERT_NE(row, nullptr) << e.group << "_" << v;
            EXPECT_EQ(row->itemType, e.type) << e.group << "_" << v;
        }
    }
    for (int group : {11, 21, 31})
        for (int v = 1; v <= 3; ++v)
            EXPECT_GT(items->GetProperty(group, v)->reward, 0) << group << "_" << v;
    for (int type : EVENT_TYPES)
        EXPECT_TRUE(items->GetProperty(type + 300, 1)->destroy);
    // Reserved numbers: tool groups are the tool types, events live in 10000-19999 and nothing else does.
    for (const auto& row : items->properties) {
        // This goes one way only: a tool must have a group number up to 6, but the number alone
        // does not make an item a tool.
        if (row->itemType == ItemType::MagicTool) {
            EXPECT_LE(row->group, 6);
        }
        const bool eventNumber = row->group >= 10000 && row->group <= 19999;
        // Both sides must agree. Origin group 10101 is in the range and allowed there; Origin
        // group 300 is outside it and passes too. A tool numbered 10005 or an Origin numbered
        // 20001 would fail.
        EXPECT_EQ(eventNumber, row->itemType == ItemType::MiniBoard ||
                                   (row->itemType == ItemType::Origin && row->group > 10000))
            << row->group;
    }
}

TEST_F(ContentTables, EveryItemReferenceExists) {
    for (const auto& [where, reward] : AllRewards()) {
        SCOPED_TRACE(where);
        // The second half is needed because None may itself be a defined value, yet it is not a
        // reward.
        EXPECT_TRUE(Enums::IsDefined(reward.rewardType) && reward.rewardType != RewardType::None);
        EXPECT_GT(reward.qty, 0);
        // A reward that names an item must point to an existing row, and the reward type must fit
        // the kind of item: event items go through MiniBoard and all others through BoardItem.
        if (reward.rewardType == RewardType::BoardItem) {
            const BoardItemProperty* row = items->GetProperty(reward.group, reward.value);
            ASSERT_NE(row, nullptr) << reward.group << "_" << reward.value;
            EXPECT_NE(row->itemType, ItemType::MiniBoard) << "event items are MiniBoard rewards";
        } else if (reward.rewardType == RewardType::MiniBoard) {
            EXPECT_NE(std::ranges::find(EVENT_TYPES, reward.group), EVENT_TYPES.end()) << reward.group;
            EXPECT_NE(items->GetProperty(reward.group, reward.value), nullptr)
                << reward.group << "_" << reward.value;
        } else {
            // Rewards that are a plain amount carry no item identity, so both numbers must be 0.
            EXPECT_EQ(reward.group, 0);
            EXPECT_EQ(reward.value, 0);
        }
    }
    for (const auto& cell : board->cells) {
        if (cell->HasItem()) {
            EXPECT_NE(items->GetProperty(cell->itemData->group, cell->itemData->value), nullptr);
        }
    }
}

TEST_F(ContentTables, StartingBoard) {
    const auto rows = CSVReader::Read(TableLoader::TablePath("DefaultBoardData"), false);
    // The board has 7 columns and 9 rows, which gives 63 cells.
    EXPECT_EQ(rows.size(), 63u);
    std::set<std::pair<int, int>> positions;
    for (const CsvRowMap& row : rows)
        positions.insert({ConvertValue::ToInt(row.at("x")), ConvertValue::ToInt(row.at("y"))});
    // The row count alone would not notice a position given twice. With one duplicate there are
    // still 63 rows but only 62 positions, so one cell of the board would have no row.
    EXPECT_EQ(positions.size(), 63u);
    ASSERT_EQ(board->cells.size(), 63u);

    // Cells are stored row by row, so (3, 5) is at index 3 + 7 * 5 = 38.
    auto cell = [](int x, int y) { return board->cells[static_cast<std::size_t>(x + 7 * y)]; };
    // Indexed by y: 99 for row 0, nothing for the open rows 1 to 6, level 2 for row 7 and level 5
    // for row 8. The locked rows are exactly those with a number above 0.
    const int requiredByRow[] = {99, 0, 0, 0, 0, 0, 0, 2, 5};
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 7; ++x) {
            ASSERT_NE(cell(x, y)->unlockData, nullptr) << x << "," << y;
            EXPECT_EQ(cell(x, y)->unlockData->isLocked, y == 0 || y >= 7) << x << "," << y;
            EXPECT_EQ(cell(x, y)->unlockData->requiredLevel, requiredByRow[y]) << x << "," << y;
        }
        if (y == 0) {
            for (int x = 0; x < 7; ++x)
                EXPECT_FALSE(cell(x, 0)->HasItem()) << "row 0 stays empty";
        }
    }
    struct Tutorial {
        int x, y, group, value;
        ItemState state;
    };
    // This is the complete list of items on the starting board. The count below fails if the table
    // has one more, so a change to the board's items has to be made here too.
    const Tutorial cells[] = {
        {3, 5, 100, 1, ItemState::Normal}, {4, 5, 100, 1, ItemState::Normal},
        {2, 5, 100, 2, ItemState::Normal}, {3, 4, 100, 3, ItemState::Normal},
        {5, 5, 101, 1, ItemState::Normal}, {5, 4, 101, 2, ItemState::Normal},
        {5, 6, 102, 1, ItemState::Box},    {0, 6, 101, 2, ItemState::Box},
        {1, 6, 101, 1, ItemState::Box},    {6, 6, 101, 3, ItemState::Box},
        {0, 3, 10, 1, ItemState::Normal},  {6, 2, 21, 1, ItemState::Normal},
        {1, 7, 102, 2, ItemState::Box},    {5, 7, 30, 1, ItemState::Normal},
        {3, 8, 20, 1, ItemState::Normal},
    };
    int withItems = 0;
    for (const auto& c : board->cells)
        withItems += c->HasItem() ? 1 : 0;
    EXPECT_EQ(withItems, static_cast<int>(std::size(cells)));
    for (const Tutorial& t : cells) {
        SCOPED_TRACE(std::to_string(t.x) + "," + std::to_string(t.y));
        ASSERT_TRUE(cell(t.x, t.y)->HasItem());
        EXPECT_EQ(cell(t.x, t.y)->itemData->group, t.group);
        EXPECT_EQ(cell(t.x, t.y)->itemData->value, t.value);
        EXPECT_EQ(cell(t.x, t.y)->itemData->state, t.state);
        // The type stored in the cell must agree with the item table for the same group and level.
        EXPECT_EQ(cell(t.x, t.y)->itemData->type, items->GetProperty(t.group, t.value)->itemType);
    }
    // The board tutorial's spawns land on the two cells freed by the first merge: both in the open rows.
    EXPECT_FALSE(cell(3, 5)->unlockData->isLocked);
}

TEST_F(ContentTables, OrderWaves) {
    // The first wave in which each item group may be ordered. A group that is not listed may not
    // be ordered at all, so a new orderable group needs an entry here.
    const std::map<int, int> firstWave = {{101, 1},  {102, 1},  {201, 5},  {103, 7},  {202, 9},  {203, 13},
                                          {301, 13}, {302, 16}, {303, 19}, {401, 27}, {402, 30}, {403, 33}};
    std::set<int> characterIds;
    for (const auto& row : characters->properties)
        characterIds.insert(row->id);
    ASSERT_FALSE(waves.empty());
    // The two counters follow the file from top to bottom, so the order of its rows matters: (1,
    // 0), (1, 1), (2, 0) passes, while the same rows in another order fail.
    int expectedWave = 1;
    int expectedNum = 0;
    for (const WaveOrder& order : waves) {
        SCOPED_TRACE("wave " + std::to_string(order.wave) + " order " + std::to_string(order.orderNum));
        if (order.wave != expectedWave) {
            EXPECT_EQ(order.wave, expectedWave + 1) << "waves run 1, 2, 3... without a gap";
            // Takes over the wave that was found, not the one expected, so a gap is reported once
            // and not again at each later order.
            expectedWave = order.wave;
            expectedNum = 0;
        }
        EXPECT_EQ(order.orderNum, expectedNum++) << "order_num is the position in the wave";
        EXPECT_TRUE(characterIds.contains(order.characterId));
        ASSERT_GE(order.mergeItems.size(), 1u);
        EXPECT_LE(order.mergeItems.size(), 3u) << "the card has three slots";
        std::set<std::pair<int, int>> distinct;
        int weight = 0;
        for (const MergeItemProperty& item : order.mergeItems) {
            // Items are told apart by group and level together, so 101_1 and 101_2 may stand in
            // one order but 101_1 may not appear twice.
            EXPECT_TRUE(distinct.insert({item.Group, item.Value}).second) << item.Group << "_" << item.Value;
            ASSERT_NE(items->GetProperty(item.Group, item.Value), nullptr) << item.Group << "_" << item.Value;
            ASSERT_TRUE(firstWave.contains(item.Group)) << item.Group << " is no orderable group";
            EXPECT_GE(order.wave, firstWave.at(item.Group)) << item.Group << " is not available yet";
            if (item.Type == ItemType::C) {
                EXPECT_GE(order.wave, 7) << "type C only from wave 7";
            }
            EXPECT_EQ(item.Rates, MergeItemProperty::groupRates.at(item.Type));
            // An item of level v counts as the level 1 items merged into it, two for each step: 1,
            // 2, 4, 8. Type C counts double, so a level 3 item weighs 4, or 8 if it is of type C.
            weight += (1 << (item.Value - 1)) * (item.Type == ItemType::C ? 2 : 1);
        }
        // The rewards follow from the weight, with the division rounding down. A single 101_3 of
        // type A weighs 4, which gives 5 * 4 + 15 = 35 gold and 2 + 4 / 4 = 3 experience. Changing
        // an order's items therefore means changing its rewards as well.
        EXPECT_EQ(order.rewards, (std::vector<RewardItem>{RewardItem(RewardType::Gold, "", 5 * weight + 15),
                                                          RewardItem(RewardType::Exp, "", 2 + weight / 4)}));
    }
    EXPECT_EQ(waves.front().mergeItems,
              (std::vector<MergeItemProperty>{MergeItemProperty(ItemType::A, 101, 3, -1)}))
        << "the tutorial leaves 101_3 for wave 1 order 0";
    // The second row of the file, which is wave 1 order 1 if the numbering above holds.
    const auto& secondOrder = waves[1].mergeItems;
    EXPECT_TRUE(std::ranges::any_of(secondOrder, [](const MergeItemProperty& m) { return m.Group == 101; }));
}

TEST_F(ContentTables, Levels) {
    for (uint32_t level = 0; level <= 200; ++level) {
        const LevelUpProperty* row = levels->GetLevelUpData(level);
        ASSERT_NE(row, nullptr) << level;
        EXPECT_GE(row->exp, 1u) << level;
        // Level 0 must have no reward, and every level from 1 to 200 must have at least one.
        EXPECT_EQ(row->rewardItems.empty(), level == 0) << level;
    }
    // All levels from 0 to 200 were found above, so a size of 201 leaves no room for a further
    // row.
    EXPECT_EQ(levels->properties.Size(), 201u);
}

TEST_F(ContentTables, Characters) {
    // The next line reads index 4, so at least five rows are needed. That position is fixed, and
    // rows must not be inserted above it without care.
    ASSERT_GE(characters->properties.size(), 5u);
    EXPECT_EQ(characters->properties[4]->characterType, CharacterType::Customer) << "the fallback row";
    std::set<int> ids;
    for (const auto& row : characters->properties) {
        EXPECT_TRUE(ids.insert(row->id).second) << row->id;
        EXPECT_NE(row->characterType, CharacterType::None) << row->id;
        EXPECT_FALSE(row->GetSkeletonDataName().empty()) << row->id;
    }
    EXPECT_EQ(characters->GetCharacter(1)->characterType, CharacterType::Tamsel);
}

TEST_F(ContentTables, DecorationChapters) {
    // Chapters, scenes and groups each count from 1 without a gap; scenes start again in each
    // chapter and groups in each scene.
    for (uint32_t chapter = 1; chapter <= meta->GetMaxChapter(); ++chapter) {
        ASSERT_TRUE(meta->IsChapterExist(chapter)) << chapter;
        uint32_t expectedScene = 1;
        for (const auto& [scene, rows] : meta->GetChapterPropDic(chapter)) {
            EXPECT_EQ(scene, expectedScene++) << "chapter " << chapter;
            uint32_t expectedGroup = 1;
            // The set lives as long as one scene, so a decoration id may be used once per scene
            // but can come back in another.
            std::set<uint32_t> ids;
            for (const auto& [group, groupRows] : meta->GetScenePropDic(chapter, scene)) {
                SCOPED_TRACE(std::to_string(chapter) + "." + std::to_string(scene) + "." +
                             std::to_string(group));
                EXPECT_EQ(group, expectedGroup++);
                ASSERT_EQ(groupRows.size(), 1u);
                const MetaProperty* row = groupRows.front();
                EXPECT_GT(row->decoGold, 0);
                EXPECT_FALSE(row->decoItems.empty());
                EXPECT_TRUE(std::ranges::is_sorted(row->decoItems));
                for (uint32_t id : row->decoItems)
                    EXPECT_TRUE(ids.insert(id).second) << id;
                // This row serves only to let GetKey build the lookup key, so the test does not
                // have to repeat the key's format.
                CutsceneProperty key;
                key.chapter = chapter;
                key.scene = scene;
                key.group = group;
                EXPECT_NE(cutscenes->GetProperty(key.GetKey()), nullptr) << "every group has a cutscene";
            }
        }
    }
}

TEST_F(ContentTables, Cutscenes) {
    ASSERT_NE(cutscenes->GetProperty("00_00_00"), nullptr);
    std::set<int> ids;
    for (const auto& row : characters->properties)
        ids.insert(row->id);
    for (const auto& [key, lines] : cutscenes->properties) {
        for (const auto& line : lines) {
            EXPECT_TRUE(ids.contains(line->characterId)) << key;
            // Works both ways: an illustration line must name a resource, and any other line must
            // leave it empty.
            EXPECT_EQ(line->type == CutType::Illust, !line->resource.empty()) << key;
        }
    }
}

TEST_F(ContentTables, DailyQuests) {
    // A quest may only use one of these actions; a quest with a new action type needs it added
    // here.
    const std::set<GameActionType> drawable = {GameActionType::ORDER_COMPLETE, GameActionType::USE_ENERGY,
                                               GameActionType::USE_DIA,        GameActionType::MERGE,
                                               GameActionType::UNLOCK_BUBBLE,  GameActionType::USE_MAGICITEM};
    int daily = 0;
    for (const auto& [id, row] : dailyQuests->properties) {
        if (row->questType == QuestType::Daily) ++daily;
        EXPECT_TRUE(drawable.contains(row->actionType)) << id;
        EXPECT_GT(row->goal, 0u) << id;
    }
    EXPECT_GE(daily, 5);
    // The loaded table is kept by id, so two rows with one id would leave fewer entries than rows.
    // Comparing with the raw rows brings that to light.
    const auto rows = TableLoader::ReadRows("DataSO/daily_quest");
    EXPECT_EQ(rows->size(), dailyQuests->properties.Size()) << "quest ids are unique";
}

TEST_F(ContentTables, Passes) {
    for (const auto* steps :
         {&passes->attendancePass, &passes->levelPass, &passes->mergePass, &passes->orderPass}) {
        ASSERT_FALSE(steps->empty());
        // Starting from 0 means that the first goal must be above 0 as well.
        int previousGoal = 0;
        int expectedIndex = 1;
        for (const auto& step : *steps) {
            EXPECT_EQ(step->index, expectedIndex++) << "steps count from 1";
            EXPECT_GT(step->goal, previousGoal) << "goals ascend";
            previousGoal = step->goal;
            EXPECT_FALSE(step->normalRewards.empty());
            EXPECT_FALSE(step->premiumRewards.empty());
        }
    }
}

TEST_F(ContentTables, Roulette) {
    std::map<std::string, std::vector<int>> slots;
    for (const RouletteSlot& slot : roulette)
        slots[slot.list].push_back(slot.slot);
    // The size is checked before the lookups below, because operator[] would add a missing list.
    // With three lists in total, the three names also rule out any other.
    EXPECT_EQ(slots.size(), 3u);
    for (const char* list : {"free", "ad", "dia"})
        EXPECT_EQ(slots[list], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << list;
}

TEST_F(ContentTables, DailyGiftsAndParades) {
    for (const auto& [key, table] : gifts) {
        std::vector<int> days;
        for (const auto& row : table->properties)
            days.push_back(row->day);
        // The comparison includes the order, so the seven days must be listed from 1 to 7.
        EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << key;
    }
    for (const auto& [key, table] : parades) {
        EXPECT_EQ(table->key, "parade_" + key);
        int expected = 1;
        for (const auto& cell : table->properties) {
            EXPECT_EQ(cell->index, expected++) << key;
            // A purchase cell must have a package with this prefix, and no other cell may. The
            // check that follows is stricter for the other cells and wants the package to be empty
            // altogether.
            EXPECT_EQ(cell->cellType == ParadeCellType::Purchase,
                      cell->packageSku.starts_with("xqr_miniboard_festival_"))
                << key << " " << cell->index;
            if (cell->cellType != ParadeCellType::Purchase) {
                EXPECT_TRUE(cell->packageSku.empty());
            }
            EXPECT_FALSE(cell->rewards.empty());
        }
        // The counter stands one past the last cell, so 16 means exactly 15 cells.
        EXPECT_EQ(expected, 16) << key;
    }
}

TEST_F(ContentTables, MiniBoardSchedule) {
    std::set<MiniBoardEventType> types;
    for (const auto& row : schedule->properties) {
        SCOPED_TRACE(Enums::ToString(row->type));
        EXPECT_NE(row->type, MiniBoardEventType::None);
        EXPECT_TRUE(types.insert(row->type).second) << "each event type once";
        EXPECT_EQ(row->startDateShorts.size(), 3u);
        EXPECT_EQ(row->endDateShorts.size(), 3u);
        EXPECT_GT(row->startDate(), 0);
        // An event may start and end at the same time value, but may not end before it starts.
        EXPECT_GE(row->endDate(), row->startDate());
    }
}

TEST_F(ContentTables, CustomerQuests) {
    std::set<int> generators;
    std::set<int> groups;
    for (const auto& quest : customerQuests->properties) {
        SCOPED_TRACE(quest->id);
        EXPECT_GE(quest->triggerWave, 2) << "wave 1 raises no wave event";
        // No two quests may share a generator, nor, by the next check, an item group.
        EXPECT_TRUE(generators.insert(quest->generatorId).second);
        EXPECT_TRUE(groups.insert(quest->mergeItemGroup).second);
        const BoardItemProperty* generator = items->GetProperty(quest->generatorId, 1);
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->itemType, ItemType::Origin);
        EXPECT_FALSE(generator->destroy);
        ASSERT_NE(items->GetProperty(quest->mergeItemGroup, 1), nullptr);
        EXPECT_EQ(items->GetProperty(quest->mergeItemGroup, 1)->itemType, ItemType::CustomerQuest);
        ASSERT_FALSE(quest->goals.empty());
        // Starts at the second goal and compares each with the one before, so a quest with a
        // single goal passes.
        for (std::size_t i = 1; i < quest->goals.size(); ++i)
            EXPECT_GT(quest->goals[i].goal, quest->goals[i - 1].goal);
        EXPECT_FALSE(quest->clearRewards.empty());
    }
}

TEST_F(ContentTables, InventorySlots) {
    for (const auto& [idx, row] : inventory->properties)
        EXPECT_GT(row->cost, 0) << idx;
    // These two pin the cost of slot 5 to exact values, so a change of balance there must be made
    // here too.
    EXPECT_EQ(inventory->GetCost(5), 20);
    EXPECT_EQ(inventory->GetAdCost(5), 3);
}

/// The locale cells of a localization file by key.
std::map<std::string, std::vector<std::string>> ReadLocalization(const std::string& table) {
    std::map<std::string, std::vector<std::string>> entries;
    const auto parsed = eng::Csv::ReadFile(QH_ASSETS_DIR "/localization/" + table + ".csv");
    EXPECT_TRUE(parsed.Ok()) << table;
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // above and an empty map is returned. Each key looked up in it then fails as well.
    if (!parsed.Ok()) return entries;
    // The cells are kept in this fixed order of locales. If a key occurs twice, the later row
    // replaces the earlier one.
    for (const eng::CsvRow& row : parsed.Value().Rows())
        entries[row.Get("key")] = {row.Get("ko"), row.Get("en"), row.Get("ja"), row.Get("zh-CN"),
                                   row.Get("zh-TW")};
    return entries;
}

void ExpectAllLocales(const std::map<std::string, std::vector<std::string>>& entries,
                      const std::string& key) {
    // A key that is missing ends only this helper, so the caller goes on and reports every missing
    // name in one run.
    auto it = entries.find(key);
    ASSERT_NE(it, entries.end()) << key;
    for (const std::string& text : it->second)
        EXPECT_FALSE(text.empty()) << key;
}

TEST_F(ContentTables, ItemAndCharacterNamesInEveryLocale) {
    const auto itemTexts = ReadLocalization("Item");
    for (const auto& row : items->properties) {
        ExpectAllLocales(itemTexts, "item_group_" + std::to_string(row->group));
        ExpectAllLocales(itemTexts,
                         "item_name_" + std::to_string(row->group) + "_" + std::to_string(row->value));
    }
    const auto characterTexts = ReadLocalization("Character");
    for (const auto& row : characters->properties)
        ExpectAllLocales(characterTexts, "character_name_" + std::to_string(row->id));
}

} // namespace

namespace {

/// The board item an object of a prefab shows: "item_{group}_{value}" of the first image sprite under it.
std::optional<std::pair<int, int>> ShownItem(const eng::Json& node) {
    // The object's own components come first, then its children in order and in depth. The first
    // sprite that matches decides.
    if (const auto comps = node.find("components"); comps != node.end())
        for (const eng::Json& c : *comps) {
            std::smatch m;
            // The match results point into this string, so it needs a name and must live until the
            // numbers are taken out.
            const std::string sprite = c.value("sprite", std::string());
            static const std::regex ITEM(R"(item_(\d+)_(\d+))");
            // The whole name must fit: item_101_3 gives group 101 and level 3, while a name with
            // anything before or after that is passed over.
            if (std::regex_match(sprite, m, ITEM)) return std::pair{std::stoi(m[1]), std::stoi(m[2])};
        }
    if (const auto children = node.find("children"); children != node.end())
        for (const eng::Json& child : *children)
            if (auto shown = ShownItem(child)) return shown;
    return std::nullopt;
}

// Searches the node itself and then its children in depth, returning the first object of that name
// or null. The pointer leads into the given tree and is valid only while that tree lives.
const eng::Json* FindNode(const eng::Json& node, std::string_view name) {
    if (node.value("name", std::string()) == name) return &node;
    if (const auto children = node.find("children"); children != node.end())
        for (const eng::Json& child : *children)
            if (const eng::Json* found = FindNode(child, name)) return found;
    return nullptr;
}

} // namespace

TEST_F(ContentTables, TheLoadingCardShowsARecipeTheItemTableMakes) {
    std::ifstream file(std::string(QH_ASSETS_DIR) + "/prefabs/UI_Loader.json");
    std::stringstream text;
    text << file.rdbuf();
    auto loader = eng::ParseJson(text.str());
    ASSERT_TRUE(loader.Ok());
    const eng::Json* a = FindNode(loader.Value(), "From_A");
    const eng::Json* b = FindNode(loader.Value(), "From_B");
    const eng::Json* result = FindNode(loader.Value(), "Result");
    // All three are dereferenced next, so a renamed object in the prefab stops the test here.
    ASSERT_TRUE(a && b && result);
    const auto shownA = ShownItem(*a), shownB = ShownItem(*b), shownResult = ShownItem(*result);
    ASSERT_TRUE(shownA && shownB && shownResult);
    EXPECT_EQ(*shownA, *shownB) << "two of the same item merge";
    // The expected result is one level above the ingredients: two pictures of 101_2 call for
    // 101_3. If the ingredients were already at the top level there would be no such row, and the
    // test would stop.
    const BoardItemProperty* made = items->GetProperty(shownA->first, shownA->second + 1);
    ASSERT_NE(made, nullptr) << "the item on the card has a next level";
    EXPECT_EQ(*shownResult, std::pair(made->group, made->value))
        << "a merge makes the next level of the group";
}
