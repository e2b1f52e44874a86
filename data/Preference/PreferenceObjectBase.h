#pragma once
/// Base of preference objects: remembers its file and marks that file for saving when the object changes.
///
/// A concrete class has a constructor without arguments that passes its file name to this one, and
/// nlohmann-style `to_json` / `from_json` functions beside it that write and read its saved members (the file
/// name is not saved). The store reads an object by default-constructing it and then applying `from_json`.
#include <string>

#include "data/Preference/IPreferenceObject.h"

namespace Halvmark::Preference {

class PreferenceObjectBase : public IPreferenceObject {
public:
    explicit PreferenceObjectBase(std::string fileName) : _associatedPreferenceKey(std::move(fileName)) {}

    const std::string& AssociatedPreferenceKey() const override { return _associatedPreferenceKey; }
    void SetAssociatedPreferenceKey(std::string key) override { _associatedPreferenceKey = std::move(key); }
    void Initialize() override {}
    void Flush() override {}
    void OnChanged() override;

private:
    std::string _associatedPreferenceKey;
};

} // namespace Halvmark::Preference
