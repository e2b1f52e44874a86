/*
 * Collects everything an installation lacks into one list of readable lines. Run joins four
 * independent checks in a fixed order: cipher key, shipped files, generated files, fonts. Each
 * check returns its own list, empty when it found nothing wrong, and none stops the others, so a
 * single start reports all the problems together. The list of shipped files is itself read from
 * the generated folder, while the files it names are looked up under the shipped assets.
 */
#include "data/InstallCheck.h"

#include <array>
#include <filesystem>
#include <sstream>

#include "data/Prefs/BuildSettings.h"
#include "engine/assets/AssetRoots.h"
#include "engine/render/Font.h"

namespace {

namespace fs = std::filesystem;

/// Where the build writes what it generates, each folder with its index.
constexpr std::array<const char*, 2> GENERATED_INDEXES = {"atlases/index.json", "audio/index.json"};

bool IsFile(const std::string& path) {
    // The error_code form makes a file system error count as "no file" instead of throwing; a
    // folder of that name gives false too.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

std::span<const char* const> InstallCheck::RequiredFonts() {
    // Static storage, because the returned span only points at the array and would dangle if it
    // were a local.
    static constexpr std::array<const char*, 4> FONTS = {eng::FontLibrary::NANUM_REGULAR,
                                                         eng::FontLibrary::NANUM_BOLD, eng::FontLibrary::CJK,
                                                         eng::FontLibrary::EMOJI};
    return FONTS;
}

std::vector<std::string> InstallCheck::Run(const eng::FontLibrary& fonts) {
    std::vector<std::string> problems = CheckCipherKey();
    // These two checks take no arguments, so they can share a loop over function pointers; the
    // font check needs the library and stays outside.
    for (auto* check : {&CheckShippedFiles, &CheckGeneratedFiles}) {
        std::vector<std::string> found = check();
        problems.insert(problems.end(), found.begin(), found.end());
    }
    std::vector<std::string> missingFonts = CheckFonts(fonts, RequiredFonts());
    problems.insert(problems.end(), missingFonts.begin(), missingFonts.end());
    return problems;
}

std::vector<std::string> InstallCheck::CheckCipherKey() {
    // An empty key is the one sign tested here, so the message has to cover both an absent setting
    // and a malformed one.
    if (!BuildSettings::Get().SaveCipherKey().empty()) return {};
    return {"the setting \"saveCipherKey\" in assets/" + std::string(BuildSettings::FILE) +
            " is missing or is not " + std::to_string(BuildSettings::CIPHER_KEY_LENGTH) +
            " lower-case letters and digits: restore that file from the game's files (without it nothing "
            "can be saved)"};
}

std::vector<std::string> InstallCheck::CheckFonts(const eng::FontLibrary& fonts,
                                                  std::span<const char* const> names) {
    std::vector<std::string> problems;
    for (const char* name : names) {
        if (!fonts.FindFile(name).empty()) continue;
        // Null when no package is known for the font; it is tested before a string is built from
        // it, as std::string must not be given null.
        const char* package = eng::FontLibrary::PackageOf(name);
        problems.push_back("the font " + std::string(name) + " is missing: " +
                           (package ? "install the Debian package " + std::string(package)
                                    : std::string("install it into a system font folder")));
    }
    return problems;
}

std::vector<std::string> InstallCheck::CheckShippedFiles() {
    const std::string listPath = eng::AssetRoots::GeneratedPath(SHIPPED_LIST);
    auto list = eng::AssetRoots::ReadText(listPath);
    // Without the list there is nothing to compare against, so one problem stands for the whole
    // check.
    if (!list)
        return {"the list of the game's files (" + listPath +
                ") is missing: build or install the game again"};
    std::vector<std::string> problems;
    std::istringstream lines(list.Value());
    for (std::string relative; std::getline(lines, relative);) {
        // Blank lines are skipped, otherwise they would be reported as a missing file with no
        // name.
        if (relative.empty() || IsFile(eng::AssetRoots::ShippedPath(relative))) continue;
        problems.push_back("the game file assets/" + relative +
                           " is missing: restore it from the game's files (or install the game again)");
    }
    return problems;
}

std::vector<std::string> InstallCheck::CheckGeneratedFiles() {
    std::vector<std::string> problems;
    // Each index stands for its whole folder: the art and sound files beside it are not looked up
    // one by one.
    for (const char* index : GENERATED_INDEXES)
        if (!IsFile(eng::AssetRoots::GeneratedPath(index)))
            problems.push_back("the generated art and sounds (" + eng::AssetRoots::GeneratedPath(index) +
                               ") are missing: build the game again");
    return problems;
}
