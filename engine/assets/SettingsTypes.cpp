/*
 * Maps type names to reader functions and uses the "type" field of a JSON value to choose the one
 * that builds the object. A type has to be registered before Read meets its name; each failure
 * handled here is logged with the source and ends in null.
 */
#include "engine/assets/SettingsTypes.h"

#include <map>

#include "engine/base/Log.h"

namespace eng {
namespace {
// Built on first use, so registering during static initialisation works whatever order the files
// are initialised in.
std::map<std::string, SettingsTypes::Reader, std::less<>>& Readers() {
    static std::map<std::string, SettingsTypes::Reader, std::less<>> readers;
    return readers;
}
} // namespace

void SettingsTypes::Register(const std::string& typeName, Reader reader) {
    Readers()[typeName] = std::move(reader);
}

bool SettingsTypes::IsRegistered(std::string_view typeName) {
    return Readers().find(typeName) != Readers().end();
}

void SettingsTypes::Unregister(std::string_view typeName) {
    if (auto it = Readers().find(typeName); it != Readers().end()) Readers().erase(it);
}

std::shared_ptr<SettingsAsset> SettingsTypes::Read(const Json& json, const std::string& source) {
    std::string type = JsonGet(json, "type", "");
    if (type.empty()) {
        Log::WarningF("[Settings] '{}' has no \"type\" field", source);
        return nullptr;
    }
    auto it = Readers().find(type);
    if (it == Readers().end()) {
        Log::WarningF("[Settings] '{}' has the unknown type '{}'", source, type);
        return nullptr;
    }
    std::shared_ptr<SettingsAsset> object;
    // An empty reader also lands in the catch, as std::bad_function_call. Exceptions not derived
    // from std::exception pass through to the caller.
    try {
        object = it->second(json, source);
    } catch (const std::exception& e) {
        Log::WarningF("[Settings] reading '{}' as '{}' failed: {}", source, type, e.what());
        return nullptr;
    }
    if (!object) {
        Log::WarningF("[Settings] reading '{}' as '{}' failed", source, type);
        return nullptr;
    }
    // Set after the reader returns, so TypeName() is still empty while the reader runs.
    object->_typeName = type;
    return object;
}

} // namespace eng
