// The check the game runs before it starts: each broken piece of an installation is named with what restores
// it, and a whole installation passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/Prefs/BuildSettings.h"
#include "engine/assets/AssetRoots.h"
#include "engine/render/Font.h"
#include "data/InstallCheck.h"

namespace {

namespace fs = std::filesystem;

// An empty list gives false, so a check that reports nothing cannot pass by accident.
bool AnyContains(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const std::string& line : lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

/// A copy of the shipped and generated folders that a case may break; the build's folders come back after.
class InstallCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qh-install-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place and creates the folder, so the
        // pattern must be a writable string and is read back only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        // The copies are read through AssetRoots while it still points at the build's folders. The
        // roots may be switched only after the last copy, or the test would copy from its own
        // unfinished folder.
        fs::copy(eng::AssetRoots::Shipped(), _root + "/assets", fs::copy_options::recursive);
        fs::create_directories(_root + "/generated");
        for (const char* file : {InstallCheck::SHIPPED_LIST, "atlases/index.json", "audio/index.json"}) {
            fs::create_directories(fs::path(_root + "/generated/" + file).parent_path());
            fs::copy_file(eng::AssetRoots::GeneratedPath(file), _root + "/generated/" + file);
        }
        eng::AssetRoots::SetShipped(_root + "/assets");
        eng::AssetRoots::SetGenerated(_root + "/generated");
    }
    // The order matters: Reset first, so that ShippedPath resolves to the build's settings again,
    // then reload them, because a case may have left settings without a usable key loaded for the
    // whole process. The error code overload keeps a failed cleanup from throwing.
    void TearDown() override {
        eng::AssetRoots::Reset();
        BuildSettings::LoadFrom(eng::AssetRoots::ShippedPath(BuildSettings::FILE));
        std::error_code ec;
        fs::remove_all(_root, ec);
    }

    std::string _root;
};

TEST_F(InstallCheckTest, AWholeInstallationPasses) {
    eng::FontLibrary fonts;
    BuildSettings::LoadFrom(eng::AssetRoots::ShippedPath(BuildSettings::FILE));
    const std::vector<std::string> problems = InstallCheck::Run(fonts);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Each file is put back at the end of its pass, so exactly one is missing at a time and the single
// expected problem can be compared word for word.
TEST_F(InstallCheckTest, EachMissingShippedFileIsNamed) {
    for (const char* file : {"tables/merge_item.csv", "prefabs/UI_GameScene.json", "scenes/GameScene.json",
                             "localization/General.csv"}) {
        SCOPED_TRACE(file);
        fs::remove(_root + "/assets/" + file);
        const std::vector<std::string> problems = InstallCheck::CheckShippedFiles();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0],
                  "the game file assets/" + std::string(file) +
                      " is missing: restore it from the game's files (or install the game again)");
        // The original comes from the source assets folder, as AssetRoots now points at the copy.
        // copy_file would throw if the target still existed, but it was removed above.
        fs::copy_file(std::string(QH_ASSETS_DIR) + "/" + file, _root + "/assets/" + file);
    }
}

TEST_F(InstallCheckTest, MissingGeneratedArtAndAMissingFileListAreNamed) {
    fs::remove(_root + "/generated/atlases/index.json");
    std::vector<std::string> problems = InstallCheck::CheckGeneratedFiles();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("atlases/index.json) are missing: build the game again"), std::string::npos);

    // Without the list there is nothing to compare the shipped files against, so one problem about
    // the list itself is expected instead of one for each file.
    fs::remove(_root + "/generated/" + InstallCheck::SHIPPED_LIST);
    problems = InstallCheck::CheckShippedFiles();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("is missing: build or install the game again"), std::string::npos);
}

// The contents cover a file without the key, a key of the wrong form, broken JSON and an empty
// file; the removed file follows after the loop. All must lead to the same single problem.
TEST_F(InstallCheckTest, AMissingOrMalformedCipherKeyNamesTheSetting) {
    const std::string settings = _root + "/assets/" + BuildSettings::FILE;
    for (const char* content : {R"({"other": 1})", R"({"saveCipherKey": "Short-Key"})", "{broken", ""}) {
        SCOPED_TRACE(content);
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before LoadFrom reads it.
        std::ofstream(settings) << content;
        BuildSettings::LoadFrom(settings);
        const std::vector<std::string> problems = InstallCheck::CheckCipherKey();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_TRUE(
            AnyContains(problems, "the setting \"saveCipherKey\" in assets/config/build_settings.json"));
    }
    fs::remove(settings);
    // CheckCipherKey takes no path and judges the settings loaded last, so they must be loaded
    // again after every change to the file.
    BuildSettings::LoadFrom(settings);
    EXPECT_EQ(InstallCheck::CheckCipherKey().size(), 1u);
}

TEST_F(InstallCheckTest, AMissingFontNamesThePackageThatInstallsIt) {
    eng::FontLibrary fonts;
    // Four names give three problems: the last one is a font the game uses, and must be found. A
    // Nanum name and a Noto CJK name each lead to their Debian package, while an unknown name gets
    // the general advice.
    const char* const names[] = {"NanumGone.ttf", "NotoSansCJK-Gone.ttc", "Unheard.ttf",
                                 eng::FontLibrary::NANUM_REGULAR};
    const std::vector<std::string> problems = InstallCheck::CheckFonts(fonts, names);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "the font NanumGone.ttf is missing: install the Debian package fonts-nanum");
    EXPECT_EQ(problems[1],
              "the font NotoSansCJK-Gone.ttc is missing: install the Debian package fonts-noto-cjk");
    EXPECT_EQ(problems[2], "the font Unheard.ttf is missing: install it into a system font folder");
}

} // namespace
