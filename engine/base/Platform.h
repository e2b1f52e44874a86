#pragma once
/// Facts about the device, OS and locale, the screen and its safe area, and the URL opener.
#include "engine/base/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// How OpenUrl acts: Launch hands the URL to the desktop (xdg-open); Record only keeps it (headless, tests).
enum class UrlOpenMode { Record, Launch };

/// Platform information. Values read from the system can be overridden by flags and tests; the screen values
/// are set by the window (or a test) between frames. Thread-safe.
class Platform {
public:
    /// ISO 639-1 language of LC_ALL, LC_MESSAGES or LANG (the first set): "ko_KR.UTF-8" gives "ko". "en" when
    /// none names a language ("C", "POSIX", unset).
    static std::string SystemLanguage();
    /// ISO 3166 alpha-2 region of the same variable: "ko_KR.UTF-8" gives "KR"; "" when it names none.
    static std::string SystemRegion();
    /// Override the language or region (flags, tests); "" goes back to the environment.
    static void SetLanguageOverride(std::string code);
    static void SetRegionOverride(std::string code);

    /// "1.0.0" unless set.
    static std::string AppVersion();
    static void SetAppVersion(std::string version);
    /// The platform's real name: "Linux".
    static std::string PlatformName();
    /// The machine's product name, or its architecture when the firmware does not say.
    static std::string DeviceModel();
    /// Kernel name and release, with the distribution's name when known.
    static std::string OperatingSystem();
    /// The graphics device ("unknown" until the renderer that draws the game tells it).
    static std::string GraphicsDeviceName();
    static void SetGraphicsDeviceName(std::string name);
    /// The social platform's user id; a fixed stand-in here, settable for tests.
    static std::string SocialUserId();
    static void SetSocialUserId(std::string id);

    /// Screen size in pixels.
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);
    /// Safe area in screen pixels (origin bottom left); the whole screen unless set.
    static Rect SafeArea();
    static void SetSafeArea(const Rect& area);
    /// Back to the whole screen.
    static void ClearSafeArea();

    /// Opens an https or mailto URL. Anything else (or one with blanks or control characters) is refused with
    /// an error log and false. Launch mode starts xdg-open with the URL as its single argument, no shell.
    static bool OpenUrl(std::string_view url);
    static void SetUrlOpenMode(UrlOpenMode mode);
    /// URLs accepted so far, in order (both modes).
    static std::vector<std::string> OpenedUrls();
    static void ClearOpenedUrls();

    /// Drops every override and recorded URL, restores default screen values and Record mode (tests).
    static void ResetForTests();
};

} // namespace eng
