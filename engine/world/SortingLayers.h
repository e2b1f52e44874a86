#pragma once
/// Named sorting layers in draw order (earlier layers draw first); "Default" unless the game sets others.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SortingLayers {
public:
    static constexpr std::string_view DEFAULT = "Default";

    /// Replaces the layers; "Default" is put first when the list lacks it.
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    /// Position in the draw order; an unknown name sorts as "Default".
    static int IndexOf(std::string_view name);
};

} // namespace eng
