#pragma once
/// A preference object of the framework's store: the file it belongs to, its set-up, its pre-write flush and
/// its change mark.
#include <string>

namespace Halvmark::Preference {

class IPreferenceObject {
public:
    virtual ~IPreferenceObject() = default;

    /// The name of the preference file the object belongs to.
    virtual const std::string& AssociatedPreferenceKey() const = 0;
    virtual void SetAssociatedPreferenceKey(std::string key) = 0;
    virtual void Initialize() = 0;
    /// Runs just before the object is written to JSON.
    virtual void Flush() = 0;
    /// Marks the object's file for the next save.
    virtual void OnChanged() = 0;
};

} // namespace Halvmark::Preference
