/*
 * Maps component type names to the factories that build them, filling in the built-in readers on
 * first access.
 */
#include "engine/assets/ComponentRegistry.h"

#include <map>

#include "engine/assets/BuiltInReaders.h"

namespace eng {
namespace {

using Table = std::map<std::string, ComponentFactory, std::less<>>;

Table& Factories() {
    static Table table;
    static bool builtIns = false;
    if (!builtIns) {
        // Set before the call because RegisterBuiltInReaders comes back here through Register;
        // otherwise the two would call each other without end.
        builtIns = true;
        RegisterBuiltInReaders();
    }
    return table;
}

} // namespace

void ComponentRegistry::Register(const std::string& typeName, ComponentFactory factory) {
    Factories()[typeName] = std::move(factory);
}

bool ComponentRegistry::IsRegistered(std::string_view typeName) {
    return Find(typeName) != nullptr;
}

const ComponentFactory* ComponentRegistry::Find(std::string_view typeName) {
    Table& table = Factories();
    auto it = table.find(typeName);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace eng
