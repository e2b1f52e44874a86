/*
 * Sorts the command line into a set of flags and a map of option values, stopping at the first
 * argument that fits neither.
 */
#include "tools/common/ToolArgs.h"

#include <algorithm>

namespace tools {

bool ToolArgs::Parse(int argc, char** argv, std::initializer_list<std::string_view> flags,
                     std::initializer_list<std::string_view> options) {
    auto listed = [](std::initializer_list<std::string_view> names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (listed(flags, a))
            _flags.emplace(a);
        else if (listed(options, a) && i + 1 < argc)
            _values[std::string(a)] = argv[++i];
        else
            return false;
    }
    return true;
}

const std::string& ToolArgs::Value(std::string_view option) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    auto it = _values.find(option);
    return it == _values.end() ? none : it->second;
}

} // namespace tools
