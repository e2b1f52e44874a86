/*
 * Keeps the overridable facts in one PlatformState guarded by one mutex, and reads the rest from
 * the environment, uname and system files. Getters return copies made under the lock, so callers
 * hold nothing shared. Language and region prefer the override and otherwise parse the locale
 * variables again on each call, while device model and OS text are computed once. OpenUrl checks
 * the URL, records it, and starts a process only in Launch mode.
 */
#include "engine/base/Platform.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program; Launch passes it on so that the opener inherits
// the environment, including the desktop session's variables.
extern char** environ;

namespace eng {
namespace {

constexpr int DEFAULT_WIDTH = 1080;
constexpr int DEFAULT_HEIGHT = 1920;

// Guarded by its mutex, which is not recursive: no Platform method may call another one while
// holding it.
struct PlatformState {
    std::mutex mutex;
    // An empty language or region means no override.
    std::string language;
    std::string region;
    std::string appVersion = "1.0.0";
    std::string socialUserId = "local_user";
    std::string graphicsDevice = "unknown";
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    // Unset means the whole screen, so the default follows later size changes.
    std::optional<Rect> safeArea;
    UrlOpenMode urlMode = UrlOpenMode::Record;
    std::vector<std::string> openedUrls;
};

// A function-local static is built on first use and its initialisation is thread-safe, so calls
// from other static initialisers work too.
PlatformState& State() {
    static PlatformState state;
    return state;
}

/// The locale name that decides message language, POSIX order.
std::string LocaleName() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable set to an empty string counts as unset, and the search moves on to the next
        // one.
        if (value && *value) return value;
    }
    return {};
}

bool AllLetters(std::string_view s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

/// "ll_RR.codeset@modifier" split into language and region.
std::pair<std::string, std::string> ParseLocale(std::string_view name) {
    // Cuts the codeset and modifier; without either, find_first_of gives npos and the whole name
    // stays. "pt_BR.UTF-8" becomes "pt_BR", then "pt" and "BR".
    name = name.substr(0, name.find_first_of(".@"));
    size_t underscore = name.find('_');
    std::string_view language = name.substr(0, underscore);
    std::string_view region =
        underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);
    std::pair<std::string, std::string> out;
    // The length check turns away "C" and "POSIX", leaving the language empty so that
    // SystemLanguage falls back to "en".
    if ((language.size() == 2 || language.size() == 3) && AllLetters(language))
        out.first = ToLowerAscii(language);
    // Numeric regions do not qualify: "es_419" gives "es" and no region.
    if (region.size() == 2 && AllLetters(region)) out.second = ToUpperAscii(region);
    return out;
}

// A file that cannot be opened gives an empty string, the same as a blank first line.
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return std::string(Trim(line));
}

std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME=".
        std::string value = line.substr(12);
        // The value may be quoted in shell style; an opening quote is taken to have a matching
        // last character, and both are dropped.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

bool IsAcceptableUrl(std::string_view url) {
    // The cast matters where char is signed: UTF-8 bytes above 0x7F would otherwise be negative
    // and count as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    std::string lower = ToLowerAscii(url.substr(0, 8));
    if (lower.rfind("https://", 0) == 0) return url.size() > 8 && url[8] != '/';
    if (lower.rfind("mailto:", 0) == 0) return url.size() > 7;
    return false;
}

// Returns true once the process has started; whether the desktop then opens the URL is not known
// here.
bool Launch(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, which is why rc goes to
    // strerror_r. The cast only satisfies its older parameter type.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        char buf[256];
        Log::ErrorF("[Platform] Cannot start xdg-open: {}", strerror_r(rc, buf, sizeof buf));
        return false;
    }
    // Reap the opener when it exits so it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

} // namespace

std::string Platform::SystemLanguage() {
    {
        // The lock covers just the override; the environment is read after it is released.
        std::lock_guard lock(State().mutex);
        if (!State().language.empty()) return State().language;
    }
    std::string language = ParseLocale(LocaleName()).first;
    return language.empty() ? "en" : language;
}

std::string Platform::SystemRegion() {
    {
        std::lock_guard lock(State().mutex);
        if (!State().region.empty()) return State().region;
    }
    return ParseLocale(LocaleName()).second;
}

void Platform::SetLanguageOverride(std::string code) {
    std::lock_guard lock(State().mutex);
    State().language = std::move(code);
}

void Platform::SetRegionOverride(std::string code) {
    std::lock_guard lock(State().mutex);
    State().region = std::move(code);
}

// Returning a reference instead would let the caller read the string while SetAppVersion replaces
// it.
std::string Platform::AppVersion() {
    std::lock_guard lock(State().mutex);
    return State().appVersion;
}

void Platform::SetAppVersion(std::string version) {
    std::lock_guard lock(State().mutex);
    State().appVersion = std::move(version);
}

std::string Platform::PlatformName() {
    return "Linux";
}

std::string Platform::DeviceModel() {
    // Computed on the first call and kept, so the file is not read again.
    static const std::string model = [] {
        std::string product = ReadFirstLine("/sys/class/dmi/id/product_name");
        if (!product.empty()) return product;
        struct utsname u;
        // The architecture, such as "x86_64", stands in where the product name cannot be read or
        // is blank.
        return uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
    }();
    return model;
}

std::string Platform::OperatingSystem() {
    static const std::string os = [] {
        struct utsname u;
        std::string text = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
        std::string distribution = OsReleaseName();
        // The distribution goes in brackets after the kernel text and is left out when its name is
        // empty.
        return distribution.empty() ? text : text + " (" + distribution + ")";
    }();
    return os;
}

std::string Platform::SocialUserId() {
    std::lock_guard lock(State().mutex);
    return State().socialUserId;
}

void Platform::SetSocialUserId(std::string id) {
    std::lock_guard lock(State().mutex);
    State().socialUserId = std::move(id);
}

std::string Platform::GraphicsDeviceName() {
    std::lock_guard lock(State().mutex);
    return State().graphicsDevice;
}

void Platform::SetGraphicsDeviceName(std::string name) {
    std::lock_guard lock(State().mutex);
    State().graphicsDevice = std::move(name);
}

int Platform::ScreenWidth() {
    std::lock_guard lock(State().mutex);
    return State().width;
}

int Platform::ScreenHeight() {
    std::lock_guard lock(State().mutex);
    return State().height;
}

// Sets both sides under one lock so that SafeArea cannot pair a new width with an old height.
void Platform::SetScreenSize(int width, int height) {
    std::lock_guard lock(State().mutex);
    State().width = width;
    State().height = height;
}

Rect Platform::SafeArea() {
    std::lock_guard lock(State().mutex);
    // An area that was set stays as it is when the screen size changes, until ClearSafeArea.
    if (State().safeArea) return *State().safeArea;
    return Rect(0, 0, float(State().width), float(State().height));
}

void Platform::SetSafeArea(const Rect& area) {
    std::lock_guard lock(State().mutex);
    State().safeArea = area;
}

void Platform::ClearSafeArea() {
    std::lock_guard lock(State().mutex);
    State().safeArea.reset();
}

bool Platform::OpenUrl(std::string_view url) {
    if (!IsAcceptableUrl(url)) {
        Log::ErrorF("[Platform] OpenUrl refused \"{}\": only https and mailto URLs open", url);
        return false;
    }
    std::string text(url);
    // The mode is copied under the lock and used after it, so starting a process does not block
    // other Platform calls.
    UrlOpenMode mode;
    {
        std::lock_guard lock(State().mutex);
        // Recorded before launching, so a URL whose launch fails is still listed.
        State().openedUrls.push_back(text);
        mode = State().urlMode;
    }
    return mode == UrlOpenMode::Record || Launch(text);
}

void Platform::SetUrlOpenMode(UrlOpenMode mode) {
    std::lock_guard lock(State().mutex);
    State().urlMode = mode;
}

std::vector<std::string> Platform::OpenedUrls() {
    std::lock_guard lock(State().mutex);
    return State().openedUrls;
}

void Platform::ClearOpenedUrls() {
    std::lock_guard lock(State().mutex);
    State().openedUrls.clear();
}

void Platform::ResetForTests() {
    std::lock_guard lock(State().mutex);
    PlatformState& s = State();
    s.language.clear();
    s.region.clear();
    // These literals repeat the initialisers in PlatformState and must change together with them.
    s.appVersion = "1.0.0";
    s.socialUserId = "local_user";
    s.width = DEFAULT_WIDTH;
    s.height = DEFAULT_HEIGHT;
    s.safeArea.reset();
    s.urlMode = UrlOpenMode::Record;
    s.openedUrls.clear();
}

} // namespace eng
