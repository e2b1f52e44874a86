/*
 * Checks what the engine reports about the system it runs on and how it opens links. Language and
 * region come from locale variables unless an override is set, and the screen size feeds the safe
 * area until one is set explicitly. Links are filtered by OpenUrl, recorded when accepted, and in
 * Launch mode passed to an external opener. Platform keeps all this in static state and the
 * environment belongs to the process, so the fixture and LocaleEnv restore both.
 */
#include "engine/base/Platform.h"
#include "engine/base/Log.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace eng {
namespace {

/// Sets locale variables for one test and restores them afterwards.
class LocaleEnv {
public:
    // All three variables are cleared, so a test starts from an unset locale whatever the machine
    // uses.
    LocaleEnv() {
        for (const char* v : VARS) {
            const char* value = std::getenv(v);
            // The value is copied because the pointer from getenv may become invalid once the
            // environment changes. An empty optional records that the variable was unset, which
            // differs from being set to an empty text.
            _saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(v);
        }
    }
    ~LocaleEnv() {
        // Entries in _saved have the same order as VARS, so one index serves both.
        for (size_t i = 0; i < std::size(VARS); ++i) {
            if (_saved[i])
                setenv(VARS[i], _saved[i]->c_str(), 1);
            else
                unsetenv(VARS[i]);
        }
    }

private:
    static constexpr const char* VARS[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> _saved;
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::ResetForTests(); }
    void TearDown() override { Platform::ResetForTests(); }
};

TEST_F(PlatformTest, LanguageAndRegionFromTheEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        const char* region;
    };
    // LC_ALL goes before LC_MESSAGES and that before LANG, with an empty value treated as unset.
    // The encoding after the dot and the modifier after @ are cut off, case is normalized, and C,
    // POSIX or no locale at all give English without a region.
    const Case cases[] = {
        {nullptr, nullptr, "ko_KR.UTF-8", "ko", "KR"},
        {nullptr, nullptr, "zh_TW.UTF-8", "zh", "TW"},
        {nullptr, nullptr, "ja_JP", "ja", "JP"},
        {nullptr, nullptr, "de_DE@euro", "de", "DE"},
        {nullptr, nullptr, "fr", "fr", ""},
        {nullptr, nullptr, "C.UTF-8", "en", ""},
        {nullptr, nullptr, "POSIX", "en", ""},
        {nullptr, nullptr, nullptr, "en", ""},
        {"en_GB.UTF-8", "ko_KR.UTF-8", "ja_JP.UTF-8", "en", "GB"},
        {"", "ko_KR.UTF-8", "ja_JP.UTF-8", "ko", "KR"},
        {nullptr, nullptr, "EN_us", "en", "US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "(unset)");
        // Created anew for each row, so variables set by one row are gone before the next, where
        // null means unset.
        LocaleEnv env;
        if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
        if (c.lcMessages) setenv("LC_MESSAGES", c.lcMessages, 1);
        if (c.lang) setenv("LANG", c.lang, 1);
        EXPECT_EQ(Platform::SystemLanguage(), c.language);
        EXPECT_EQ(Platform::SystemRegion(), c.region);
    }
}

TEST_F(PlatformTest, OverridesWin) {
    LocaleEnv env;
    setenv("LANG", "ko_KR.UTF-8", 1);
    Platform::SetLanguageOverride("ja");
    Platform::SetRegionOverride("JP");
    EXPECT_EQ(Platform::SystemLanguage(), "ja");
    EXPECT_EQ(Platform::SystemRegion(), "JP");
    // An empty override removes it, and the language comes from LANG again.
    Platform::SetLanguageOverride("");
    EXPECT_EQ(Platform::SystemLanguage(), "ko");
}

TEST_F(PlatformTest, AppAndDeviceFacts) {
    EXPECT_EQ(Platform::AppVersion(), "1.0.0");
    Platform::SetAppVersion("1.2.3");
    EXPECT_EQ(Platform::AppVersion(), "1.2.3");
    EXPECT_EQ(Platform::PlatformName(), "Linux");
    EXPECT_FALSE(Platform::DeviceModel().empty());
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    EXPECT_EQ(Platform::OperatingSystem().rfind("Linux", 0), 0u) << Platform::OperatingSystem();
    EXPECT_FALSE(Platform::SocialUserId().empty());
    Platform::SetSocialUserId("G:123");
    EXPECT_EQ(Platform::SocialUserId(), "G:123");
}

TEST_F(PlatformTest, ScreenAndSafeArea) {
    Platform::SetScreenSize(720, 1280);
    EXPECT_EQ(Platform::ScreenWidth(), 720);
    EXPECT_EQ(Platform::ScreenHeight(), 1280);
    EXPECT_EQ(Platform::SafeArea(), Rect(0, 0, 720, 1280)) << "the whole screen by default";
    Platform::SetSafeArea(Rect(0, 68, 720, 1150));
    EXPECT_EQ(Platform::SafeArea(), Rect(0, 68, 720, 1150));
    Platform::SetScreenSize(1080, 1920);
    EXPECT_EQ(Platform::SafeArea(), Rect(0, 68, 720, 1150)) << "a set safe area stays until changed";
    // Clearing goes back to the whole screen at its current size, not the size in force when the
    // area was set.
    Platform::ClearSafeArea();
    EXPECT_EQ(Platform::SafeArea(), Rect(0, 0, 1080, 1920));
}

TEST_F(PlatformTest, OpenUrlAcceptsOnlyHttpsAndMailto) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // The scheme is matched without regard to case, and an https link needs a host right after the
    // slashes. A space or line break anywhere refuses the link, as does a leading dash.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"HTTPS://example.com", true},
        {"mailto:support@example.com?subject=Help%20me", true},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"mailto:", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"-https://example.com", false},
        {"", false},
    };
    LogCapture capture;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Platform::OpenUrl(c.url), c.accepted);
        if (c.accepted) expected.push_back(c.url);
    }
    EXPECT_EQ(Platform::OpenedUrls(), expected);
    // Each refused link logs one error: 13 rows less 3 accepted leaves 10.
    EXPECT_EQ(capture.Errors().size(), std::size(cases) - expected.size());
    Platform::ClearOpenedUrls();
    EXPECT_TRUE(Platform::OpenedUrls().empty());
}

TEST_F(PlatformTest, LaunchPassesTheUrlAsOneArgumentWithoutAShell) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    std::string pattern = (fs::temp_directory_path() / "qh-opener-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    const fs::path out = dir / "args.txt";
    {
        // A stand-in opener that records how many arguments it got and the first one.
        std::ofstream script(dir / "xdg-open");
        // The arguments go to a second file that is then renamed, so args.txt appears with its
        // full content and the waiting loop cannot read half of it.
        script << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << (dir / "partial").string() << "\"\n"
               << "mv \"" << (dir / "partial").string() << "\" \"" << out.string() << "\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    // The test's folder goes first so that its xdg-open is found before an installed one.
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

    // The link holds characters that a shell would act on: a command substitution, a semicolon, an
    // ampersand and quotes. They must arrive unchanged.
    const std::string url = "https://example.com/?q=$(touch%20pwned);echo&x='a'";
    Platform::SetUrlOpenMode(UrlOpenMode::Launch);
    EXPECT_TRUE(Platform::OpenUrl(url));
    // The opener runs as a separate process, so its output is polled for up to 500 * 10 ms, about
    // five seconds.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", savedPath.c_str(), 1);

    std::ifstream in(out);
    std::string count, received;
    std::getline(in, count);
    std::getline(in, received);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(received, url);
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(Platform::OpenedUrls(), std::vector<std::string>{url});
    fs::remove_all(dir);
}

} // namespace
} // namespace eng
