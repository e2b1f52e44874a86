#include "uimodule/utility/MainLoop.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace uimodule {

std::string ClassNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments may hold "::" themselves; strip qualifiers only before the first '<'.
    const size_t angle = name.find('<');
    const size_t cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

} // namespace uimodule
