/*
 * Checks the localization manager as it runs inside Main, over small CSV tables the fixture writes
 * itself. The fixture points the shipped asset root at those tables before anything boots, and its
 * Locale() helper then boots Main and hands out the loaded manager. Tests that need a stored code
 * or a system language set it before calling that helper, because the locale is chosen during
 * startup. The rest look up texts, switch locales and read the key-value store and the captured
 * logs to confirm the effects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetRoots.h"
#include "engine/base/KeyValueStore.h"
#include "frame/managers/KoJosaFormatter.h"
#include "frame/managers/LocalizationManager.h"
#include "tests/game/frame/managers/MainFixture.h"

namespace {

/// Main over string tables written for the test, in a shipped folder of its own.
class LocalizationManagerTest : public MainFixture {
protected:
    // The base fixture is already constructed here, so its harness can supply the data folder. The
    // tables must be on disk and the root switched before a test boots Main, or the manager would
    // load other tables.
    LocalizationManagerTest() {
        std::filesystem::path shipped = std::filesystem::path(h->DataDir()) / "shipped";
        std::filesystem::create_directories(shipped / "localization");
        // Only "hello" is translated into all five languages; the other rows fill just ko and en.
        // The particle placeholders appear in the ko column alone, so tests of them have to switch
        // to Korean first.
        Write(shipped / "localization" / "General.csv",
              "key,ko,en,ja,zh-CN,zh-TW\n"
              "hello,안녕,Hello,こんにちは,你好,你好\n"
              "count,{count}개,{count} items,,,\n"
              "arrived,\"{name}{name:josa(이,가)} 왔다\",{name} arrived,,,\n"
              "toward,\"{name}{name:josa(으로,로)} 간다\",to {name},,,\n");
        Write(shipped / "localization" / "Item.csv", "key,ko,en,ja,zh-CN,zh-TW\n"
                                                     "item_name_1_3,나무 상자,Wooden box,,,\n"
                                                     "item_group_1,상자,Boxes,,,\n");
        Write(shipped / "localization" / "Character.csv", "key,ko,en,ja,zh-CN,zh-TW\n");
        Write(shipped / "localization" / "Cutscene.csv", "key,ko,en,ja,zh-CN,zh-TW\n");
        eng::AssetRoots::SetShipped(shipped.string());
    }
    // The asset root is static, so it is reset to keep this test's folder from being used by later
    // tests.
    ~LocalizationManagerTest() override { eng::AssetRoots::Reset(); }

    static void Write(const std::filesystem::path& path, const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before anyone reads it.
        std::ofstream(path) << text;
    }

    LocalizationManager& Locale() {
        Boot();
        LocalizationManager* locale = Main::Locale();
        // An EXPECT, since a fatal ASSERT can only be used in a function returning void. A failure
        // is recorded and the caller still gets the manager.
        EXPECT_TRUE(locale->IsInitialized());
        return *locale;
    }
};

struct LocaleChoice {
    const char* stored; // null: nothing stored
    const char* language;
    const char* region;
    const char* expected;
};

class LocaleChoiceTest : public LocalizationManagerTest,
                         public ::testing::WithParamInterface<LocaleChoice> {};

TEST_P(LocaleChoiceTest, ChoosesTheStoredCodeElseTheSystemLanguage) {
    const LocaleChoice& c = GetParam();
    // The overrides and the stored code have to be in place before Locale() boots Main, which is
    // when the choice is made.
    eng::Platform::SetLanguageOverride(c.language);
    eng::Platform::SetRegionOverride(c.region);
    if (c.stored) eng::KeyValueStore::SetString(LocalizationManager::LOCALIZATION_KEY, c.stored);

    LocalizationManager& locale = Locale();
    EXPECT_EQ(locale.LocaleCode(), c.expected);
    EXPECT_EQ(locale.Locale(), c.expected);
    EXPECT_EQ(locale.Tables().SelectedLocale(), c.expected);
    // The chosen code is written back even when it came from the system language, so a German
    // system with nothing stored ends up with "en" in the store.
    EXPECT_EQ(eng::KeyValueStore::GetString(LocalizationManager::LOCALIZATION_KEY), c.expected);
    EXPECT_TRUE(
        h->Logs().Contains(std::string("[LocalizationManager] Initialized with locale: ") + c.expected));
}

// A stored "ja" wins over a Korean system, while the unavailable "xx" gives way to it. Chinese is
// split by region into zh-CN and zh-TW, and a language without a table column, such as de, falls
// back to en.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleChoiceTest,
    ::testing::Values(LocaleChoice{nullptr, "ko", "KR", "ko"}, LocaleChoice{nullptr, "ja", "JP", "ja"},
                      LocaleChoice{nullptr, "zh", "CN", "zh-CN"}, LocaleChoice{nullptr, "zh", "TW", "zh-TW"},
                      LocaleChoice{nullptr, "de", "DE", "en"}, LocaleChoice{"ja", "ko", "KR", "ja"},
                      LocaleChoice{"xx", "ko", "KR", "ko"}, LocaleChoice{"", "fr", "FR", "en"}));

TEST_F(LocalizationManagerTest, NotInitialisedUntilTheTablesAreLoaded) {
    // Only creates Main, without the stepping that loads the tables, so the manager exists but is
    // not ready yet. StepUntil then runs until it is, with 10 as the limit.
    Main::Instance();
    EXPECT_FALSE(Main::Locale()->IsInitialized());
    EXPECT_TRUE(h->StepUntil([] { return Main::Locale()->IsInitialized(); }, 10));
}

TEST_F(LocalizationManagerTest, LookupsInTheCurrentLocale) {
    LocalizationManager& locale = Locale();
    EXPECT_EQ(locale.Get(LocaleTable::General, "hello"), "Hello");
    // The third argument names the placeholder and the fourth fills it, so {count} becomes 3. A
    // color given as a fifth argument wraps only the inserted value in a color tag, not the whole
    // text.
    EXPECT_EQ(locale.Get("General", "count", "count", 3), "3 items");
    EXPECT_EQ(locale.Get("General", "count", "count", 3, "FF0000"), "<color=#FF0000>3</color> items");
    EXPECT_EQ(locale.Get("General", "count", "count", 3, ""), "3 items");
    EXPECT_TRUE(locale.ExistsKey("General", "hello"));
    EXPECT_FALSE(locale.ExistsKey("General", "missing"));
    EXPECT_FALSE(locale.ExistsKey("Nowhere", "hello"));
    // Failed lookups log errors under this tag, so its absence shows that asking ExistsKey about
    // an unknown key or table is not treated as a failure.
    for (const auto& line : h->Logs().Errors())
        EXPECT_EQ(line.text.find("[LocalizationManager]"), std::string::npos);
}

TEST_F(LocalizationManagerTest, MissingTextGivesTheKeyInBracketsAndAnError) {
    LocalizationManager& locale = Locale();
    EXPECT_EQ(locale.Get(LocaleTable::General, "missing"), "[missing]");
    EXPECT_TRUE(
        h->Logs().Contains("[LocalizationManager] Failed to get localized string: General.missing - "));
    // Each overload returns the same bracketed key but logs its own wording, which tells a
    // maintainer which kind of call failed.
    EXPECT_EQ(locale.Get("General", "missing", "n", 1), "[missing]");
    EXPECT_TRUE(h->Logs().Contains("Failed to get localized string with args: General.missing - "));
    EXPECT_EQ(locale.Get("General", "missing", "n", 1, "FFFFFF"), "[missing]");
    EXPECT_TRUE(h->Logs().Contains("Failed to get localized string with color: General.missing - "));
    EXPECT_EQ(locale.Get("General", "hello", "n", 1), "Hello") << "an unused argument is no failure";
    EXPECT_EQ(locale.GetKr(LocaleTable::Item, "item_name_9_9"), "[item_name_9_9]");
    EXPECT_TRUE(h->Logs().Contains("[LocalizationManager] GetKr failed: Item.item_name_9_9 - "));
}

TEST_F(LocalizationManagerTest, KoreanIdentifiersWhateverTheLanguage) {
    LocalizationManager& locale = Locale();
    // Confirms that the current language is not Korean; otherwise the lookups below could pass by
    // simply using the current locale.
    ASSERT_EQ(locale.LocaleCode(), "en");
    // The numbers are joined into the key: 1 and 3 give item_name_1_3, and group 1 gives
    // item_group_1.
    EXPECT_EQ(locale.GetOnlyItemNameKr(1, 3), "나무 상자");
    EXPECT_EQ(locale.GetItemGroupKr(1), "상자");
    EXPECT_EQ(locale.GetItemNameKr(1, 3), "1_3(나무 상자)");
    // No row exists for 1_4, so the bracketed key of the failed lookup ends up inside the
    // parentheses.
    EXPECT_EQ(locale.GetItemNameKr(1, 4), "1_4([item_name_1_4])");
}

TEST_F(LocalizationManagerTest, ChangeLocaleStoresAnAvailableCodeOnly) {
    LocalizationManager& locale = Locale();
    locale.ChangeLocale("ko");
    EXPECT_EQ(locale.LocaleCode(), "ko");
    EXPECT_EQ(locale.Get(LocaleTable::General, "hello"), "안녕");
    EXPECT_EQ(eng::KeyValueStore::GetString(LocalizationManager::LOCALIZATION_KEY), "ko");
    EXPECT_TRUE(h->Logs().Contains("[LocalizationManager] Locale changed to: ko"));

    // An unavailable code is rejected before anything changes: the manager, its tables and the
    // stored value all stay on "ko".
    locale.ChangeLocale("xx");
    EXPECT_TRUE(h->Logs().Contains("[LocalizationManager] No locale found for locale: xx"));
    EXPECT_EQ(locale.LocaleCode(), "ko");
    EXPECT_EQ(locale.Tables().SelectedLocale(), "ko");
    EXPECT_EQ(eng::KeyValueStore::GetString(LocalizationManager::LOCALIZATION_KEY), "ko");
}

TEST_F(LocalizationManagerTest, ChangedLocaleIsSavedForTheNextRun) {
    Locale().ChangeLocale("zh-TW");
    // Drops the values held in memory, so the next read shows that ChangeLocale itself saved the
    // code to file.
    eng::KeyValueStore::ResetForTests();
    EXPECT_EQ(eng::KeyValueStore::GetString(LocalizationManager::LOCALIZATION_KEY), "zh-TW");
}

TEST_F(LocalizationManagerTest, ParticleFormatterIsInstalledOnce) {
    LocalizationManager& locale = Locale();
    locale.SetKoJosa();
    locale.SetKoJosa();
    int count = 0;
    // The list holds formatters through a base type, so the cast picks out the particle formatter
    // by its actual class. Repeated SetKoJosa calls must not add a second one.
    for (const auto& formatter : locale.Tables().Formatter().Formatters())
        if (dynamic_cast<const KoJosaFormatter*>(formatter.get())) ++count;
    EXPECT_EQ(count, 1);
}

TEST_F(LocalizationManagerTest, TableTextsPickTheParticle) {
    LocalizationManager& locale = Locale();
    locale.ChangeLocale("ko");
    // 곰 ends in a consonant and takes 이; 여우 ends in a vowel and takes 가, as does the Latin "Tom".
    // The table supplies both forms, and the formatter picks one from the value inserted at run
    // time.
    EXPECT_EQ(locale.Get("General", "arrived", "name", "곰"), "곰이 왔다");
    EXPECT_EQ(locale.Get("General", "arrived", "name", "여우"), "여우가 왔다");
    EXPECT_EQ(locale.Get("General", "arrived", "name", "Tom"), "Tom가 왔다");
    EXPECT_EQ(locale.Get("General", "toward", "name", "집"), "집으로 간다");
    EXPECT_EQ(locale.Get("General", "toward", "name", "서울"), "서울으로 간다")
        << "no rule of its own for ㄹ";
}

} // namespace
