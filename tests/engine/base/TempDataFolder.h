#pragma once
/// A fresh data folder for one test, removed afterwards.
#include "engine/base/Files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace eng::test {

class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qh-base-XXXXXX").string();
        _path = mkdtemp(pattern.data());
        Files::SetDataFolder(_path);
    }
    ~TempDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

} // namespace eng::test
