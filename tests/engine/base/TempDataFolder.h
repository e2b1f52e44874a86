#pragma once
/// A fresh data folder for one test, removed afterwards.
#include "engine/base/Files.h"
#include "tests/engine/base/TempFolder.h"

#include <string>

namespace eng::test {

class TempDataFolder {
public:
    TempDataFolder() { Files::SetDataFolder(_folder.Path()); }

    const std::string& Path() const { return _folder.Path(); }

private:
    TempFolder _folder{"qh-base"};
};

} // namespace eng::test
