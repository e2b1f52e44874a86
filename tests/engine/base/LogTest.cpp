#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace eng {
namespace {

TEST(Log, ExceptionsAreErrorsWithTheirMessage) {
    LogCapture capture;
    try {
        throw std::runtime_error("disk full");
    } catch (const std::exception& e) {
        Log::Exception("[PrefSystem] Save(BoardPrefs)", e);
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

} // namespace
} // namespace eng
