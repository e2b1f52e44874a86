#pragma once
/// Base of typed settings objects that are read from a JSON file naming their type in a "type" field.
#include <string>

namespace eng {

class SettingsAsset {
public:
    virtual ~SettingsAsset() = default;
    /// The registered type name the object was read as.
    const std::string& TypeName() const { return _typeName; }

private:
    friend class SettingsTypes;
    std::string _typeName;
};

} // namespace eng
