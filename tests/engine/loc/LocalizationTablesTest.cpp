/*
 * Checks loading the localization tables from a folder of CSV files and looking up, formatting and
 * falling back between locales. The fixture writes a small set of files into a temporary folder; a
 * test may overwrite or remove some of them before it calls Initialize. Lookups go through Get,
 * which uses the selected locale, or GetIn, which names one, and both return a Result holding text
 * or an error message. LogCapture objects are created before the calls whose messages they check.
 * The last test loads the shipped assets instead of the temporary folder.
 */
#include "engine/loc/LocalizationTables.h"
#include "engine/base/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace eng {
namespace {

namespace fs = std::filesystem;

const char* GENERAL =
    "\xEF\xBB\xBF"
    "key,ko,en,ja,zh-CN,zh-TW\r\n"
    "btn_confirm,확인,OK,OK,确定,確定\r\n"
    "board_block_msg,레벨 {0}에 열려요,Opens at level {0},レベル{0}で解放,{0}级解锁,{0}級解鎖\r\n"
    "greet,\"{name}님, 안녕하세요\",\"Hello, {name}\",こんにちは、{name},你好，{name},你好，{name}\r\n"
    "only_ko,한국어만,,,,\r\n"
    "broken,깨짐 {0,Broken {0,壊れ {0,坏 {0,壞 {0\r\n";

class LocalizationTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time in separate processes
        // out of each other's folders.
        _folder =
            fs::temp_directory_path() / ("loc_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_folder);
        Write("General", GENERAL);
        Write("Character",
              "key,ko,en,ja,zh-CN,zh-TW\ncharacter_name_1,탐셀,Tamsel,タムセル,塔姆塞尔,塔姆塞爾\n");
        Write("Item", "key,ko,en,ja,zh-CN,zh-TW\n");
        Write("Cutscene", "key,ko,en,ja,zh-CN,zh-TW\n");
    }
    void TearDown() override { fs::remove_all(_folder); }

    // Opening the stream truncates the file, so a second call with the same name replaces the
    // table. The temporary stream is destroyed at the end of the statement, which flushes and
    // closes the file before anything loads it.
    void Write(const std::string& table, const std::string& text) {
        std::ofstream(_folder / (table + ".csv"), std::ios::binary) << text;
    }
    std::string Folder() const { return _folder.string(); }

    fs::path _folder;
};

TEST_F(LocalizationTablesTest, LooksUpEveryLocale) {
    LocalizationTables tables;
    tables.Initialize(Folder());
    ASSERT_TRUE(tables.IsReady());

    const std::pair<const char*, const char*> cases[] = {
        {"ko", "확인"}, {"en", "OK"}, {"ja", "OK"}, {"zh-CN", "确定"}, {"zh-TW", "確定"}};
    for (const auto& [locale, text] : cases) {
        SCOPED_TRACE(locale);
        // Get follows this selection, while GetIn takes the locale as an argument; both must give
        // the same text.
        ASSERT_TRUE(tables.SetSelectedLocale(locale));
        EXPECT_EQ(tables.Get("General", "btn_confirm").Value(), text);
        EXPECT_EQ(tables.GetIn(locale, "General", "btn_confirm").Value(), text);
    }
    EXPECT_EQ(tables.GetIn("en", "Character", "character_name_1").Value(), "Tamsel");
    // The raw lookup leaves placeholders alone.
    EXPECT_EQ(tables.GetIn("en", "General", "board_block_msg").Value(), "Opens at level {0}");
}

TEST_F(LocalizationTablesTest, FailuresCarryAMessage) {
    LocalizationTables tables;
    EXPECT_FALSE(tables.IsReady());
    // A lookup before Initialize returns an error Result that says so, not an empty text.
    EXPECT_NE(tables.Get("General", "btn_confirm").ErrorText().find("not ready"), std::string::npos);

    tables.Initialize(Folder());
    EXPECT_EQ(tables.Get("General", "nope").ErrorText(),
              "no entry 'nope' in table 'General' for locale 'en'");
    EXPECT_EQ(tables.Get("Shop", "btn_confirm").ErrorText(), "no table 'Shop'");
    EXPECT_EQ(tables.GetIn("fr", "General", "btn_confirm").ErrorText(), "no locale 'fr'");

    // The unclosed brace does not stop the table from loading; it shows up as an error once
    // arguments are given and the text is formatted.
    Result<std::string> broken = tables.Get("General", "broken", FormatArgs{1});
    ASSERT_FALSE(broken.Ok());
    EXPECT_NE(broken.ErrorText().find("format error in General.broken: "), std::string::npos);
    // An empty FormatArgs still asks for formatting, so "{0}" fails here, while the call without
    // arguments returns the raw text.
    EXPECT_NE(tables.Get("General", "board_block_msg", FormatArgs{}).ErrorText().find("no argument '0'"),
              std::string::npos);
}

TEST_F(LocalizationTablesTest, ExistenceTests) {
    LocalizationTables tables;
    EXPECT_FALSE(tables.HasTable("General"));
    tables.Initialize(Folder());
    for (std::string_view table : LocalizationTables::TABLES)
        EXPECT_TRUE(tables.HasTable(table)) << table;
    // Table names are case-sensitive.
    EXPECT_FALSE(tables.HasTable("general"));

    EXPECT_TRUE(tables.HasKey("General", "btn_confirm"));
    EXPECT_FALSE(tables.HasKey("General", "nope"));
    EXPECT_FALSE(tables.HasKey("Shop", "btn_confirm"));
    // The key has a row, but its "en" cell is empty and "en" is selected, so it counts as absent.
    // Selecting "ko" below makes the same key present.
    EXPECT_FALSE(tables.HasKey("General", "only_ko"));
    tables.SetSelectedLocale("ko");
    EXPECT_TRUE(tables.HasKey("General", "only_ko"));
}

TEST_F(LocalizationTablesTest, EmptyCellUsesTheFallbackOnlyWhenSet) {
    LocalizationTables tables;
    tables.Initialize(Folder());
    EXPECT_EQ(tables.FallbackLocale(), "");
    EXPECT_FALSE(tables.GetIn("ja", "General", "only_ko").Ok());

    ASSERT_TRUE(tables.SetFallbackLocale("ko"));
    EXPECT_EQ(tables.GetIn("ja", "General", "only_ko").Value(), "한국어만");
    EXPECT_EQ(tables.GetIn("ja", "General", "btn_confirm").Value(), "OK");
    // The fallback fills in for an empty cell, not for a key that no row has.
    EXPECT_FALSE(tables.GetIn("ja", "General", "nope").Ok());
    // HasKey ignores the fallback: it looks at the selected "en", whose cell is empty, although
    // "ko" is set as fallback and has text.
    EXPECT_FALSE(tables.HasKey("General", "only_ko"));

    // The empty name switches the fallback off again.
    ASSERT_TRUE(tables.SetFallbackLocale(""));
    EXPECT_FALSE(tables.GetIn("ja", "General", "only_ko").Ok());
}

TEST_F(LocalizationTablesTest, FormatsWithArguments) {
    LocalizationTables tables;
    tables.Initialize(Folder());
    EXPECT_EQ(tables.GetIn("ko", "General", "board_block_msg", FormatArgs{7}).Value(), "레벨 7에 열려요");
    EXPECT_EQ(tables.GetIn("ja", "General", "board_block_msg", FormatArgs{7}).Value(), "レベル7で解放");
    tables.SetSelectedLocale("ko");
    // The Korean cell of "greet" contains a comma, so it also depends on the CSV quotes having
    // been read correctly.
    EXPECT_EQ(tables.Get("General", "greet", FormatArgs().Set("name", "탐셀")).Value(), "탐셀님, 안녕하세요");
    // A one-name map, as the game passes a single named argument, also answers "{0}".
    EXPECT_EQ(tables.Get("General", "board_block_msg", FormatArgs().Set("0", 12)).Value(),
              "레벨 12에 열려요");
}

TEST_F(LocalizationTablesTest, SelectionAndFallbackRejectUnknownLocales) {
    LocalizationTables tables;
    LogCapture log;
    EXPECT_EQ(tables.SelectedLocale(), "en");
    // A rejected name leaves the earlier choice in place and logs one message, so the two bad
    // calls give a count of 2. "zh" is refused as well, although "zh-CN" and "zh-TW" exist.
    EXPECT_FALSE(tables.SetSelectedLocale("fr"));
    EXPECT_EQ(tables.SelectedLocale(), "en");
    EXPECT_FALSE(tables.SetFallbackLocale("zh"));
    EXPECT_EQ(tables.FallbackLocale(), "");
    EXPECT_EQ(log.Count("Unknown"), 2);
}

TEST_F(LocalizationTablesTest, InitialisesOverFrames) {
    LocalizationTables tables;
    // Before BeginInitialize there is nothing to finish, so Step answers false.
    EXPECT_FALSE(tables.Step());
    tables.BeginInitialize(Folder());
    // Starts at 1 because the call that returns true ends the loop without being counted in its
    // body. The total must equal the number of tables, and further calls keep returning true.
    int steps = 1;
    while (!tables.Step())
        ++steps;
    EXPECT_EQ(steps, static_cast<int>(LocalizationTables::TABLES.size()));
    EXPECT_TRUE(tables.IsReady());
    EXPECT_TRUE(tables.Step());
    EXPECT_EQ(tables.Get("General", "btn_confirm").Value(), "OK");
}

TEST_F(LocalizationTablesTest, BadFilesAreLoggedAndLeftOut) {
    fs::remove(_folder / "Cutscene.csv");
    Write("General", std::string(GENERAL) + "btn_confirm,중복,Again,,,\r\n");
    Write("Item", "key,ko,en,ja,zh-CN,zh-TW\nitem_name_1_1,\"열린 따옴표,x,x,x,x\n");
    Write("Character", "id,ko,en\ncharacter_name_1,탐셀,Tamsel\n");
    LogCapture log;
    LocalizationTables tables;
    tables.Initialize(Folder());

    // Failed tables do not keep the whole set from becoming ready; a lookup in one of them reports
    // that the table does not exist.
    EXPECT_TRUE(tables.IsReady());
    EXPECT_TRUE(log.Contains("Item.csv: line 2: quoted cell is not closed"));
    EXPECT_TRUE(log.Contains("Character.csv: no 'key' column"));
    EXPECT_TRUE(log.Contains("Cutscene.csv: cannot open"));
    // The three errors are for Item, Character and Cutscene; the repeated key must be logged below
    // error level.
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_TRUE(log.Contains("General.csv: line 7: key 'btn_confirm' repeats; the first row is kept"));
    EXPECT_TRUE(tables.HasTable("General"));
    EXPECT_FALSE(tables.HasTable("Item"));
    EXPECT_EQ(tables.Get("Cutscene", "cutscene_a").ErrorText(), "no table 'Cutscene'");
    EXPECT_EQ(tables.Get("General", "btn_confirm").Value(), "OK");
}

TEST_F(LocalizationTablesTest, MissingLocaleColumnIsAWarning) {
    Write("Item", "key,ko,en\nitem_group_1,꽃,Flowers\n");
    LogCapture log;
    LocalizationTables tables;
    tables.Initialize(Folder());
    // The table stays usable for the locales it has columns for, and a lookup in a locale without
    // a column fails like one for an empty cell.
    EXPECT_TRUE(log.Contains("Item.csv: no column for locale 'ja'"));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(tables.GetIn("en", "Item", "item_group_1").Value(), "Flowers");
    EXPECT_FALSE(tables.GetIn("ja", "Item", "item_group_1").Ok());
}

TEST(LocalizationAssets, ShippedTablesLoadInEveryLocale) {
    LogCapture log;
    LocalizationTables tables;
    // The macro must expand to a string literal, because it is joined with the folder name at
    // compile time.
    tables.Initialize(QH_ASSETS_DIR "/localization");
    EXPECT_TRUE(log.Errors().empty());
    for (std::string_view table : LocalizationTables::TABLES)
        EXPECT_TRUE(tables.HasTable(table)) << table;
    for (std::string_view locale : LocalizationTables::LOCALES) {
        EXPECT_TRUE(tables.GetIn(locale, "General", "btn_confirm").Ok()) << locale;
        EXPECT_TRUE(tables.GetIn(locale, "General", "btn_cancel").Ok()) << locale;
    }
}

} // namespace
} // namespace eng
