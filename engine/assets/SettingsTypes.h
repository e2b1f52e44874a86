#pragma once
/// Registry of settings types by name and the JSON readers that build them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/SettingsAsset.h"
#include "engine/base/Json.h"

namespace eng {

class SettingsTypes {
public:
    /// Builds an object from the file's JSON; source names the file for log lines. Null means the reader
    /// failed (it logs why).
    using Reader = std::function<std::shared_ptr<SettingsAsset>(const Json& json, const std::string& source)>;

    /// Registering a name again replaces its reader.
    static void Register(const std::string& typeName, Reader reader);
    /// A default-constructed T filled in by read.
    template <class T>
    static void Register(const std::string& typeName, std::function<void(T&, const Json&)> read) {
        static_assert(std::is_base_of_v<SettingsAsset, T> && std::is_default_constructible_v<T>);
        Register(typeName, [read = std::move(read)](const Json& json, const std::string&) {
            auto object = std::make_shared<T>();
            read(*object, json);
            return std::shared_ptr<SettingsAsset>(std::move(object));
        });
    }
    static bool IsRegistered(std::string_view typeName);
    static void Unregister(std::string_view typeName);

    /// The object named by json["type"]; null and a warning naming source when the field is missing, the type
    /// is unknown or the reader fails.
    static std::shared_ptr<SettingsAsset> Read(const Json& json, const std::string& source);
};

} // namespace eng
