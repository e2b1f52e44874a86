#pragma once
/// The library name that the preference store's files give to the store's own classes.
#include <string>

namespace Halvmark::Preference {

inline const std::string PREFERENCE_LIBRARY =
    "Halvmark.Preference, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

} // namespace Halvmark::Preference
