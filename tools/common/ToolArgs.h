#pragma once
/// A build-time generator's command line: flags such as --check and options with a value such as --out DIR.
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace tools {

class ToolArgs {
public:
    /// False on an argument that is neither one of the flags nor one of the options followed by its value.
    bool Parse(int argc, char** argv, std::initializer_list<std::string_view> flags,
               std::initializer_list<std::string_view> options);
    bool Has(std::string_view flag) const { return _flags.count(flag) > 0; }
    /// The option's value; empty when it was not given.
    const std::string& Value(std::string_view option) const;

private:
    std::set<std::string, std::less<>> _flags;
    std::map<std::string, std::string, std::less<>> _values;
};

} // namespace tools
