/*
 * Checks the tables behind the story: characters and their skeleton names, cutscene lines, and the
 * deco groups of each chapter. Small helpers make rows in memory, AddItem puts them into a table,
 * and the lookups are compared with results worked out from those rows. The order of the AddItem
 * calls is part of the input, since it decides the order of rows and groups and which of two rows
 * with the same key a single lookup returns. Lookups such as GetGroup hand out plain pointers to
 * rows the table holds.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "data/CharacterDataSO.h"
#include "data/CharacterSkeletonConfig.h"
#include "data/CutsceneDataSO.h"
#include "data/MetaDataSO.h"
#include "engine/base/Log.h"

namespace {

std::shared_ptr<CharacterProperty> Character(int id, CharacterType type) {
    auto row = std::make_shared<CharacterProperty>();
    row->id = id;
    row->characterType = type;
    return row;
}

// Turns row pointers into ids, so that a test can compare both the content and the order of a list
// in one step.
std::vector<int> Ids(const CharacterDataSO::Rows& rows) {
    std::vector<int> ids;
    for (const CharacterProperty* row : rows)
        ids.push_back(row->id);
    return ids;
}

// Ids start at 10 and follow the type list: 10 and 13 are Customer, 11 Pimsy, 12 and 16 Tamsel, 14
// Animal, 15 Kelpa. The count must not exceed the seven types listed.
CharacterDataSO Characters(int count) {
    const CharacterType types[] = {CharacterType::Customer, CharacterType::Pimsy,  CharacterType::Tamsel,
                                   CharacterType::Customer, CharacterType::Animal, CharacterType::Kelpa,
                                   CharacterType::Tamsel};
    CharacterDataSO table;
    for (int i = 0; i < count; ++i)
        table.AddItem(Character(10 + i, types[i]));
    return table;
}

TEST(CharacterDataSO, UnknownIdFallsBackToTheFifthRow) {
    const CharacterDataSO table = Characters(7);
    ASSERT_NE(table.GetCharacter(12), nullptr);
    EXPECT_EQ(table.GetCharacter(12)->id, 12);
    // The fallback goes by position: the fifth row has index 4 and so id 14.
    EXPECT_EQ(table.GetCharacter(99)->id, 14);
}

TEST(CharacterDataSO, FallbackIsBoundsChecked) {
    // Four rows leave no fifth one to fall back on. An unknown id then gives null and a log line,
    // while known ids are still found.
    const CharacterDataSO table = Characters(4);
    eng::LogCapture capture;
    EXPECT_EQ(table.GetCharacter(99), nullptr);
    EXPECT_TRUE(capture.ContainsExact("[CharacterDataSO] no character 99 and no fallback row"));
    EXPECT_NE(table.GetCharacter(11), nullptr);
}

TEST(CharacterDataSO, RowsByTypeAndTheCollectionBook) {
    CharacterDataSO table = Characters(7);
    EXPECT_EQ(Ids(table.GetCharactersByType(CharacterType::Tamsel)), (std::vector<int>{12, 16}));
    EXPECT_TRUE(table.GetCharactersByType(CharacterType::Human).empty());
    std::vector<CharacterType> typeOrder;
    // The types come in the order in which each first appears in the table. The second Customer
    // and the second Tamsel join their existing groups.
    for (const auto& [type, rows] : table.GetAllCharactersByType())
        typeOrder.push_back(type);
    EXPECT_EQ(typeOrder, (std::vector<CharacterType>{CharacterType::Customer, CharacterType::Pimsy,
                                                     CharacterType::Tamsel, CharacterType::Animal,
                                                     CharacterType::Kelpa}));

    // The book has two lists. The first joins Tamsel, Pimsy and Kelpa, with table order kept
    // inside each type; the second holds the Customers. Animal 14 is in neither.
    const auto& book = table.GetCollectionBookCharacters();
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(Ids(book[0]), (std::vector<int>{12, 16, 11, 15})) << "Tamsel, Pimsy, Kelpa in type order";
    EXPECT_EQ(Ids(book[1]), (std::vector<int>{10, 13}));

    int registered = -1;
    int total = -1;
    // The total is 4 + 2 = 6. The callback accepts 13 and 14, but 14 is not in the book, so one is
    // registered. Both outputs start at -1, which shows that the call really writes them.
    table.GetCollectionRegistrationInfo([](int id) { return id == 13 || id == 14; }, registered, total);
    EXPECT_EQ(total, 6);
    EXPECT_EQ(registered, 1) << "the animal is in no collection list";

    // The book was already asked for above. A row added afterwards must still appear in it, at the
    // end of its type.
    table.AddItem(Character(20, CharacterType::Kelpa));
    EXPECT_EQ(Ids(table.GetCollectionBookCharacters()[0]), (std::vector<int>{12, 16, 11, 15, 20}));
}

TEST(CharacterSkeletonConfig, NamesPerTypeAndAnErrorOtherwise) {
    EXPECT_EQ(Character(1, CharacterType::Kelpa)->GetSkeletonDataName(), "Cha_P3_SkeletonData");
    EXPECT_EQ(CharacterSkeletonConfig::GetSkeletonDataName(CharacterType::Animal), "Cha_A_SkeletonData");
    eng::LogCapture capture;
    EXPECT_EQ(CharacterSkeletonConfig::GetSkeletonDataName(CharacterType::None), "");
    // A value outside the named types gives the same empty name as None. The log can only show its
    // number, 9.
    EXPECT_EQ(CharacterSkeletonConfig::GetSkeletonDataName(static_cast<CharacterType>(9)), "");
    EXPECT_TRUE(capture.ContainsExact("[CharacterSkeletonConfig] no skeleton data for character type None"));
    EXPECT_TRUE(capture.ContainsExact("[CharacterSkeletonConfig] no skeleton data for character type 9"));
}

// All cells but the direction are fixed. EXPECT_TRUE is used because the ASSERT macros return
// without a value and cannot stand in a function that returns one.
CutsceneProperty Line(const char* direction) {
    const CsvRowMap data = {{"chapter", int32_t(1)},      {"scene", int32_t(12)},  {"group", int32_t(3)},
                            {"character_id", int32_t(2)}, {"type", "think"},       {"resource", ""},
                            {"anim_type", "B_Happy"},     {"direction", direction}};
    CutsceneProperty line;
    EXPECT_TRUE(line.FromCsv(data));
    return line;
}

TEST(CutsceneProperty, KeyAndSide) {
    const CutsceneProperty line = Line("0");
    EXPECT_EQ(line.GetKey(), "01_12_03");
    EXPECT_EQ(line.type, CutType::Think);
    EXPECT_EQ(line.animType, CharacterAnimState::B_Happy);
    EXPECT_TRUE(line.isLeft);
    // Only the exact text "0" means left. "00" is also zero as a number, yet it does not count.
    for (const char* other : {"1", "", "left", "00"})
        EXPECT_FALSE(Line(other).isLeft) << other;
    // Two digits are the minimum width, not a limit: 100 keeps its three digits, and the unset
    // group is written as 00.
    CutsceneProperty wide;
    wide.chapter = 100;
    wide.scene = 2;
    EXPECT_EQ(wide.GetKey(), "100_02_00");
}

TEST(CutsceneDataSO, LinesGroupedByKeyInTableOrder) {
    CutsceneDataSO table;
    for (uint32_t group : {1u, 2u, 1u}) {
        auto line = std::make_shared<CutsceneProperty>();
        line->chapter = 1;
        line->scene = 1;
        line->group = group;
        // The size is read before the row is added, so the three lines get the ids 1, 12 and 21.
        line->characterId = static_cast<int>(table.properties.Size() * 10 + group);
        table.AddItem(line);
    }
    const auto* lines = table.GetProperty("01_01_01");
    ASSERT_NE(lines, nullptr);
    // The first and third rows share a key although another group stands between them.
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ(table.GetProperty("01_01_02")->size(), 1u);
    EXPECT_EQ(table.GetProperty("09_09_09"), nullptr);
}

std::shared_ptr<MetaProperty> Group(uint32_t chapter, uint32_t scene, uint32_t group,
                                    std::vector<uint32_t> ids) {
    auto row = std::make_shared<MetaProperty>();
    row->chapter = chapter;
    row->scene = scene;
    row->group = group;
    row->decoItems = std::move(ids);
    return row;
}

TEST(MetaDataSO, DecoIndexCountsEarlierSpotsAndLowerIds) {
    MetaDataSO table;
    table.AddItem(Group(1, 1, 1, {11, 12, 13}));
    table.AddItem(Group(1, 1, 2, {21, 22}));
    table.AddItem(Group(1, 2, 1, {21, 22, 23}));
    table.AddItem(Group(1, 2, 2, {31}));
    // The index starts at 1. Earlier groups hold 3 + 2 = 5 spots, and two ids in the group are
    // lower than 23, so the result is 5 + 2 + 1 = 8. Ids 21 and 22 also occur in scene 1 and are
    // counted again there, as spots are counted and not distinct ids.
    EXPECT_EQ(table.GetDecoIndexInChapter(1, 2, 1, 23), 8);
    EXPECT_EQ(table.GetDecoIndexInChapter(1, 1, 1, 11), 1);
    EXPECT_EQ(table.GetDecoIndexInChapter(1, 2, 2, 31), 9);
    // A chapter without rows gives -1, which no real index can be.
    EXPECT_EQ(table.GetDecoIndexInChapter(2, 1, 1, 11), -1);
}

TEST(MetaDataSO, ChapterSceneAndGroupLookups) {
    MetaDataSO empty;
    // An empty table still reports 1 as its highest chapter, though that chapter does not exist.
    // The number alone does not prove that there are rows.
    EXPECT_EQ(empty.GetMaxChapter(), 1u);
    EXPECT_FALSE(empty.IsChapterExist(1));

    MetaDataSO table;
    table.AddItem(Group(3, 2, 1, {11}));
    table.AddItem(Group(3, 1, 1, {11}));
    table.AddItem(Group(1, 1, 1, {11}));
    // Has the same chapter, scene and group as the first row. The list lookups below keep both
    // rows, so chapter 3 has three, while the single lookups return this later one.
    auto duplicate = Group(3, 2, 1, {11, 12});
    table.AddItem(duplicate);
    EXPECT_EQ(table.GetMaxChapter(), 3u);
    EXPECT_TRUE(table.IsChapterExist(1));
    EXPECT_FALSE(table.IsChapterExist(2));
    EXPECT_EQ(table.GetChapterProperties(3).size(), 3u);
    EXPECT_TRUE(table.GetChapterProperties(2).empty());

    std::vector<uint32_t> scenes;
    for (const auto& [scene, rows] : table.GetChapterPropDic(3))
        scenes.push_back(scene);
    // Scene 2 was added before scene 1, and the scenes are not sorted by number.
    EXPECT_EQ(scenes, (std::vector<uint32_t>{2, 1})) << "first appearance";
    EXPECT_EQ(table.GetSceneProperties(3, 2).size(), 2u);
    EXPECT_EQ(table.GetScenePropDic(3, 2).Find(1)->size(), 2u);
    EXPECT_EQ(table.GetGroup(3, 2, 1), duplicate.get()) << "a later duplicate wins";
    EXPECT_EQ(table.GetCurrentGroup(3, 2, 1), duplicate.get());
    EXPECT_EQ(table.GetGroup(3, 2, 9), nullptr);

    // The lookups by chapter must be emptied together with the rows, or chapter 3 would still be
    // found.
    table.Clear();
    EXPECT_FALSE(table.IsChapterExist(3));
}

TEST(MetaProperty, FromCsv) {
    // Lists arrive as bracketed text. Each reward is a type, an item and an amount, and the item
    // text "20_1" is split, so the second reward has group 20.
    const CsvRowMap data = {{"chapter", int32_t(1)},
                            {"scene", int32_t(2)},
                            {"group", int32_t(3)},
                            {"deco_items", "[31,32,33]"},
                            {"deco_gold", int32_t(170)},
                            {"deco_exp", int32_t(8)},
                            {"deco_reward", "[(Gold,0,100),(BoardItem,20_1,1)]"}};
    MetaProperty row;
    ASSERT_TRUE(row.FromCsv(data));
    EXPECT_EQ(row.decoItems, (std::vector<uint32_t>{31, 32, 33}));
    EXPECT_EQ(row.decoGold, 170);
    EXPECT_EQ(row.decoExp, 8u);
    ASSERT_EQ(row.rewardItems.size(), 2u);
    EXPECT_EQ(row.rewardItems[1].group, 20);
}

} // namespace
