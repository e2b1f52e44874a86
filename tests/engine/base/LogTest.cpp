/*
 * Checks what reaches the log and how the log file is kept small. LogCapture records messages
 * while it is in scope. The minimum level, console switch and log file are process-wide settings,
 * so tests that change them put them back.
 */
#include "engine/base/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/engine/base/TempDataFolder.h"

namespace eng {
namespace {

TEST(Log, ExceptionsAreErrorsWithTheirMessage) {
    LogCapture capture;
    try {
        throw std::runtime_error("disk full");
    } catch (const std::exception& e) {
        Log::Exception("[PrefSystem] Save(BoardPrefs)", e);
        // An empty context leaves out the ": " separator as well, so the message stands alone.
        Log::Exception("", e);
    }
    ASSERT_EQ(capture.Errors().size(), 2u);
    EXPECT_TRUE(capture.ContainsExact("[PrefSystem] Save(BoardPrefs): disk full"));
    EXPECT_TRUE(capture.ContainsExact("disk full"));
}

TEST(Log, VerbosityFilterDropsLowerLevels) {
    LogCapture capture;
    Log::SetMinLevel(LogLevel::Warning);
    Log::Info("hidden");
    Log::Warning("shown warning");
    Log::Error("shown error");
    Log::SetMinLevel(LogLevel::Info);
    Log::Info("shown info");
    EXPECT_FALSE(capture.Contains("hidden"));
    EXPECT_TRUE(capture.InOrder({"shown warning", "shown error", "shown info"}));
}

TEST(Log, TheLogFileIsRotatedSoItStaysBounded) {
    test::TempDataFolder folder;
    const std::string path = folder.Path() + "/game.log";
    // A missing file counts as size 0, since the error code overload does not throw.
    auto size = [](const std::string& file) {
        std::error_code ec;
        auto bytes = std::filesystem::file_size(file, ec);
        return ec ? 0u : size_t(bytes);
    };
    // A file already over the limit from an earlier run is rotated when opened.
    std::ofstream(path) << std::string(3000, 'x') << "\n";
    Log::SetConsole(false);
    Log::SetFile(path, 1000);
    // 3000 letters and a newline make 3001 bytes, moved to game.log.1 when the file is opened.
    EXPECT_EQ(size(path + ".1"), 3001u);
    const std::string line(98, 'a');
    // Each line takes at least 100 bytes with its digit and newline, so 100 lines pass the
    // 1000-byte limit many times over.
    for (int i = 0; i < 100; ++i)
        Log::Info(line + std::to_string(i % 10));
    // An empty path stops logging to the file before its size is measured.
    Log::SetFile("");
    Log::SetConsole(true);
    // The margin of 100 leaves room for about one line past the limit.
    EXPECT_LE(size(path), 1100u);
    EXPECT_LE(size(path + ".1"), 1100u);
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    std::ifstream last(path);
    const std::string text{std::istreambuf_iterator<char>(last), {}};
    EXPECT_NE(text.find(line + "9\n"), std::string::npos) << "the newest lines are in the current file";
}

} // namespace
} // namespace eng
