#pragma once
/// The two folders assets come from: the shipped one (prefabs, catalogue, resources) and the generated one
/// (atlases and sounds written at build time). Both default to the build's folders and can be moved at start.
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace eng {

class AssetRoots {
public:
    static const std::string& Shipped();
    static const std::string& Generated();
    /// An installed game points these at its own folders before anything loads.
    static void SetShipped(std::string path);
    static void SetGenerated(std::string path);
    /// Back to the build's folders.
    static void Reset();

    /// Absolute path of a file given relative to a root.
    static std::string ShippedPath(std::string_view relative);
    static std::string GeneratedPath(std::string_view relative);

    /// The whole file at an absolute path; the error names the path and the system's reason.
    static Result<std::string> ReadText(const std::string& path);
};

} // namespace eng
