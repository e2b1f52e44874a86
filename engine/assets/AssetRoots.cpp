/*
 * Keeps the two asset root folders in function-local statics, builds file paths under them and
 * reads whole files. A path is joined from the root's current value on each call, so strings
 * handed out before a Set or Reset keep the old folder.
 */
#include "engine/assets/AssetRoots.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {
namespace {
std::string& ShippedRoot() {
    static std::string root = QH_ASSETS_DIR;
    return root;
}
std::string& GeneratedRoot() {
    static std::string root = QH_GENERATED_DIR;
    return root;
}
// An absolute second part replaces the root, as path's operator/ does; otherwise "/a" and
// "b/c.json" give "/a/b/c.json".
std::string Join(const std::string& root, std::string_view relative) {
    return (std::filesystem::path(root) / std::filesystem::path(relative)).string();
}
} // namespace

const std::string& AssetRoots::Shipped() {
    return ShippedRoot();
}
const std::string& AssetRoots::Generated() {
    return GeneratedRoot();
}
void AssetRoots::SetShipped(std::string path) {
    ShippedRoot() = std::move(path);
}
void AssetRoots::SetGenerated(std::string path) {
    GeneratedRoot() = std::move(path);
}

void AssetRoots::Reset() {
    ShippedRoot() = QH_ASSETS_DIR;
    GeneratedRoot() = QH_GENERATED_DIR;
}

std::string AssetRoots::ShippedPath(std::string_view relative) {
    return Join(ShippedRoot(), relative);
}
std::string AssetRoots::GeneratedPath(std::string_view relative) {
    return Join(GeneratedRoot(), relative);
}

Result<std::string> AssetRoots::ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail("cannot read '" + path + "': " + std::strerror(errno));
    std::ostringstream text;
    text << file.rdbuf();
    // An empty file sets the fail bit on text, not on file, so it comes back as an empty string
    // and not as an error.
    if (file.bad()) return Fail("cannot read '" + path + "'");
    return text.str();
}

} // namespace eng
