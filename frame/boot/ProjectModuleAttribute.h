#pragma once
/// Editor metadata of a start-up module class: its menu path, whether it is a core module and its place among
/// the core modules. The run reads none of it; modules are configured in registry order.
#include <string_view>

struct ProjectModuleAttribute {
    std::string_view Path;
    bool IsCore = false;
    int Order = 0;
};
