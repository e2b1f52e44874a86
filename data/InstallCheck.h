#pragma once
/// What the game needs from its installation before it starts: a valid save cipher key setting, its fonts,
/// its shipped files (tables, prefabs, scenes, texts, settings) and its generated art and sounds. Each piece
/// that is missing is named with what restores it, so a broken install stops with a clear message instead
/// of showing no text, an empty board or a dark screen.
#include <span>
#include <string>
#include <vector>

namespace eng {
class FontLibrary;
}

class InstallCheck {
public:
    /// The list of shipped files, written by the build into the generated folder.
    static constexpr const char* SHIPPED_LIST = "shipped_files.txt";
    /// The fonts every text needs (Korean and Latin, bold, Japanese and Chinese, emoji).
    static std::span<const char* const> RequiredFonts();

    /// One line per missing piece; empty when the game can start.
    static std::vector<std::string> Run(const eng::FontLibrary& fonts);

    static std::vector<std::string> CheckCipherKey();
    static std::vector<std::string> CheckFonts(const eng::FontLibrary& fonts,
                                               std::span<const char* const> names);
    static std::vector<std::string> CheckShippedFiles();
    static std::vector<std::string> CheckGeneratedFiles();
};
