/*
 * Exercises a typed key-value store kept in memory and written to prefs.json on request. The
 * static KeyValueStore reads its file on first access after a reset, and Save hands the current
 * content to a writer thread, so disk errors show up in WaitForWrites and the log and not in
 * Save's result. Most round trips follow the same path: set, Save, ResetForTests, then get, which
 * forces a fresh read of the file. The last tests use KeyValueTable directly, where each object
 * has its own file and is loaded explicitly.
 */
#include "engine/base/KeyValueStore.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace eng {
namespace {

// The store is process-wide, so it is reset on both sides of each test. The folder is a member: it
// exists before SetUp and goes after TearDown, which means both resets run while the test's data
// folder is still in place.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { KeyValueStore::ResetForTests(); }
    void TearDown() override { KeyValueStore::ResetForTests(); }
    test::TempDataFolder _folder;
};

TEST_F(KeyValueStoreTest, TypedGetsWithDefaults) {
    KeyValueStore::SetInt("SettingBGM", 1);
    KeyValueStore::SetFloat("Volume", 0.25f);
    KeyValueStore::SetString("Localization", "ko");

    EXPECT_EQ(KeyValueStore::GetInt("SettingBGM"), 1);
    EXPECT_EQ(KeyValueStore::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(KeyValueStore::GetString("Localization"), "ko");

    // Missing keys and entries of another type give the caller's default.
    EXPECT_EQ(KeyValueStore::GetInt("Missing", 7), 7);
    // Int and float entries are not converted into each other: asking for 0.25 as an int gives -1
    // and not 0, and asking for the int 1 as a float gives 2.5.
    EXPECT_EQ(KeyValueStore::GetInt("Volume", -1), -1);
    EXPECT_EQ(KeyValueStore::GetInt("Localization", -1), -1);
    EXPECT_EQ(KeyValueStore::GetFloat("SettingBGM", 2.5f), 2.5f);
    EXPECT_EQ(KeyValueStore::GetString("SettingBGM", "none"), "none");
    EXPECT_EQ(KeyValueStore::GetString("Missing"), "");

    EXPECT_TRUE(KeyValueStore::Has("SettingBGM"));
    EXPECT_FALSE(KeyValueStore::Has("settingbgm")) << "keys are case-sensitive";

    // Setting another type replaces the entry.
    KeyValueStore::SetString("SettingBGM", "on");
    EXPECT_EQ(KeyValueStore::GetInt("SettingBGM", -1), -1);
    EXPECT_EQ(KeyValueStore::GetString("SettingBGM"), "on");

    KeyValueStore::Delete("SettingBGM");
    EXPECT_FALSE(KeyValueStore::Has("SettingBGM"));
    KeyValueStore::DeleteAll();
    EXPECT_FALSE(KeyValueStore::Has("Volume"));
    EXPECT_FALSE(KeyValueStore::Has("Localization"));
}

TEST_F(KeyValueStoreTest, WritesStayInMemoryUntilSave) {
    KeyValueStore::SetInt("UserHaptic", 1);
    EXPECT_FALSE(Files::Exists("prefs.json").Value());
    // The reset drops the table in memory, so the next access has to go back to the file, which
    // does not exist yet.
    KeyValueStore::ResetForTests();
    EXPECT_FALSE(KeyValueStore::Has("UserHaptic")) << "unsaved writes are lost";

    KeyValueStore::SetInt("UserHaptic", 1);
    ASSERT_TRUE(KeyValueStore::Save().Ok());
    // This later change is not saved. After the reset the value must be the saved 1, which also
    // shows that a reset does not lose a save still waiting for the writer thread.
    KeyValueStore::SetInt("UserHaptic", 0);
    KeyValueStore::ResetForTests();
    EXPECT_EQ(KeyValueStore::GetInt("UserHaptic"), 1);
}

TEST_F(KeyValueStoreTest, SaveAndReloadKeepsTypesAndValues) {
    KeyValueStore::SetInt("max", INT32_MAX);
    KeyValueStore::SetInt("min", INT32_MIN);
    KeyValueStore::SetFloat("whole", 3.0f);
    // 0.1 has no exact binary form, so the file must carry enough digits for the same float to
    // come back; the comparison after the reload is exact.
    KeyValueStore::SetFloat("tenth", 0.1f);
    KeyValueStore::SetFloat("negative", -1234.5678f);
    KeyValueStore::SetString("empty", "");
    KeyValueStore::SetString("text", "한국어 \"quoted\"\n");
    KeyValueStore::SetString("ad_id", "00000000-0000-0000-0000-000000000000");
    ASSERT_TRUE(KeyValueStore::Save().Ok());
    KeyValueStore::ResetForTests();

    EXPECT_EQ(KeyValueStore::GetInt("max"), INT32_MAX);
    EXPECT_EQ(KeyValueStore::GetInt("min"), INT32_MIN);
    // 3.0 must be written in a way that differs from the int 3, or the reload would turn it into
    // an int entry and this get would return -1.
    EXPECT_EQ(KeyValueStore::GetFloat("whole", -1), 3.0f) << "a whole float stays a float";
    EXPECT_EQ(KeyValueStore::GetInt("whole", -1), -1);
    EXPECT_EQ(KeyValueStore::GetFloat("tenth"), 0.1f);
    EXPECT_EQ(KeyValueStore::GetFloat("negative"), -1234.5678f);
    // An empty string is a real entry and must not be confused with a missing key, so the default
    // "x" is not used.
    EXPECT_TRUE(KeyValueStore::Has("empty"));
    EXPECT_EQ(KeyValueStore::GetString("empty", "x"), "");
    EXPECT_EQ(KeyValueStore::GetString("text"), "한국어 \"quoted\"\n");
    EXPECT_EQ(KeyValueStore::GetString("ad_id"), "00000000-0000-0000-0000-000000000000");

    // Deleting and saving removes the entry from the file.
    KeyValueStore::Delete("max");
    ASSERT_TRUE(KeyValueStore::Save().Ok());
    KeyValueStore::ResetForTests();
    EXPECT_FALSE(KeyValueStore::Has("max"));
    EXPECT_TRUE(KeyValueStore::Has("min"));
}

TEST_F(KeyValueStoreTest, UnreadableFileGivesEmptyAndAnErrorLog) {
    struct Case {
        const char* content;
        const char* logged;
    };
    // The first two texts fail to parse, an empty file included. The third is valid JSON but has
    // an array at the top, so it gets a different message.
    const Case cases[] = {
        {"{\"a\": 1,", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1, 2]", "does not hold an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        ASSERT_TRUE(Files::WriteAtomic("prefs.json", c.content).Ok());
        // The reset comes after the write, so that the next access loads this content and not a
        // table left from the previous case.
        KeyValueStore::ResetForTests();
        // Capturing starts before the first access because that access loads the file and logs the
        // error.
        LogCapture capture;
        EXPECT_FALSE(KeyValueStore::Has("a"));
        // One load gives exactly one error, and the broken file leaves an empty table behind.
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_TRUE(capture.Contains(c.logged));
        // The store still works and the next save replaces the broken file.
        KeyValueStore::SetInt("a", 5);
        ASSERT_TRUE(KeyValueStore::Save().Ok());
        KeyValueStore::ResetForTests();
        EXPECT_EQ(KeyValueStore::GetInt("a"), 5);
    }
}

TEST_F(KeyValueStoreTest, MissingFileIsEmptyWithoutErrors) {
    // Having no file is an ordinary empty store, unlike a file that exists but cannot be used.
    LogCapture capture;
    EXPECT_EQ(KeyValueStore::GetInt("SettingsSFX", 1), 1);
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(KeyValueStoreTest, UnsupportedEntriesAreDroppedWithAWarning) {
    // A boolean and an array have no matching entry type, and 5000000000 is above the int limit of
    // 2147483647. Each is skipped on its own, so the valid entry next to them survives.
    ASSERT_TRUE(
        Files::WriteAtomic("prefs.json", R"({"ok": 2, "flag": true, "list": [1], "big": 5000000000})").Ok());
    LogCapture capture;
    EXPECT_EQ(KeyValueStore::GetInt("ok"), 2);
    EXPECT_FALSE(KeyValueStore::Has("flag"));
    EXPECT_FALSE(KeyValueStore::Has("list"));
    EXPECT_FALSE(KeyValueStore::Has("big"));
    // One warning per dropped entry: flag, list and big.
    EXPECT_EQ(capture.Count("unsupported value"), 3);
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(KeyValueStoreTest, SaveFailureIsLoggedAndReturned) {
    KeyValueStore::SetInt("a", 1);
    // A directory under the temporary file's name keeps the writer from creating its file there,
    // which makes the save fail.
    std::filesystem::create_directory(_folder.Path() + "/" + Files::TempNameFor("prefs.json"));
    LogCapture capture;
    EXPECT_TRUE(KeyValueStore::Save().Ok()) << "the save is handed to the store's writer thread";
    // Waiting is what brings the failure back to the caller. It must also come before the log
    // check, since the writer thread may not have run until then.
    EXPECT_FALSE(KeyValueStore::WaitForWrites().Ok());
    EXPECT_TRUE(capture.Contains("[KeyValueStore] Cannot save prefs.json"));
}

TEST_F(KeyValueStoreTest, SavesInQuickSuccessionLeaveTheLastOnDisk) {
    // The writer may drop texts it had not started yet; the newest always reaches the file.
    for (int i = 1; i <= 40; ++i) {
        KeyValueStore::SetInt("count", i);
        KeyValueStore::SetString("text", std::to_string(i));
        ASSERT_TRUE(KeyValueStore::Save().Ok());
    }
    // Save takes the content as it is at the time of the call. Waiting finishes the saves already
    // requested and does not add this 99 to them, so the file ends with 40.
    KeyValueStore::SetInt("count", 99);
    ASSERT_TRUE(KeyValueStore::WaitForWrites().Ok());
    KeyValueStore::ResetForTests();
    EXPECT_EQ(KeyValueStore::GetInt("count"), 40) << "a change after the last save stays in memory";
    EXPECT_EQ(KeyValueStore::GetString("text"), "40");
}

TEST(KeyValueTable, SeparateTablesUseTheirOwnFiles) {
    test::TempDataFolder folder;
    KeyValueTable one("one.json");
    KeyValueTable two("two.json");
    one.SetInt("k", 1);
    two.SetInt("k", 2);
    ASSERT_TRUE(one.Save().Ok());
    ASSERT_TRUE(two.Save().Ok());
    // A separate object starts without the values held by the first one, so the 1 can only come
    // from one.json. If both tables shared a file, the later save would have left 2 there.
    KeyValueTable reread("one.json");
    reread.Load();
    EXPECT_EQ(reread.GetInt("k"), 1);
}

// The store's writer copies each save into the table it wrote last time, overwriting values in place when
// the keys match: whatever that table held must not survive the copy.
TEST(KeyValueTable, CopyFromGivesTheSourceWhateverTheTargetHeld) {
    // The source holds one entry of each type, and its string is long so that the copy has to deal
    // with separately allocated text.
    KeyValueTable source("source.json");
    source.SetInt("a", 1);
    source.SetString("b", "a text long enough to live outside the string");
    source.SetFloat("c", 0.5f);
    struct Case {
        const char* what;
        std::function<void(KeyValueTable&)> fill;
    };
    // Each case leaves the target in a different state before the copy. Matching keys need their
    // type as well as their value replaced, "more keys" must lose its d, and "other keys" must
    // lose all three of its own.
    const std::vector<Case> cases = {
        {"empty", [](KeyValueTable&) {}},
        {"same keys, other types and values",
         [](KeyValueTable& t) {
             t.SetString("a", "was a text");
             t.SetInt("b", 7);
             t.SetString("c", "another text that is long enough");
         }},
        {"fewer keys", [](KeyValueTable& t) { t.SetInt("a", 2); }},
        {"more keys",
         [](KeyValueTable& t) {
             for (const char* key : {"a", "b", "c", "d"})
                 t.SetInt(key, 3);
         }},
        {"other keys",
         [](KeyValueTable& t) {
             for (const char* key : {"x", "y", "z"})
                 t.SetInt(key, 4);
         }},
    };
    for (const Case& c : cases) {
        KeyValueTable target("target.json");
        c.fill(target);
        target.CopyFrom(source);
        // Comparing the serialized text covers keys, types and values at once, including entries
        // left over in the target.
        EXPECT_EQ(target.Serialize(), source.Serialize()) << c.what;
        // The file name is part of the copy, so the target stops using target.json.
        EXPECT_EQ(target.FileName(), "source.json") << c.what;
    }
}

} // namespace
} // namespace eng
