/*
 * Computes the key hash that identifies a container and keeps its JSON text in step with the live
 * object. Flush lets the object settle first, then WriteJson replaces the text that serialisation
 * stores.
 */
#include "data/Preference/PreferenceContainer.h"

#include "data/Preference/PreferenceLibrary.h"
#include "engine/base/Utf8.h"

namespace Halvmark::Preference {

int32_t PreferenceContainer::ComputeHash(std::string_view uniqueKey) {
    uint32_t h1 = 5381;
    uint32_t h2 = 5381;
    const std::u16string units = eng::Utf8::ToUtf16(uniqueKey);
    // For "a", h1 becomes (5381 * 33) ^ 97 = 177604 and h2 stays 5381, which gives 372029373.
    for (size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        if (i % 2 == 0)
            h1 = (h1 * 33u) ^ uint32_t(units[i]);
        else
            h2 = (h2 * 33u) ^ uint32_t(units[i]);
    }
    return int32_t(h1 + h2 * 1566083941u);
}

void PreferenceContainer::Flush() {
    if (!_isRestored || !_prefObject) return;
    _prefObject->Flush();
    WriteJson();
}

void PreferenceContainer::WriteJson() {
    try {
        // The assignment happens after both calls have returned, so an exception leaves the old
        // text whole.
        _json = eng::DumpJson(_toJson(*_prefObject));
    } catch (const std::exception& e) {
        eng::Log::Error(
            std::string("[PreferenceContainer] JSON serialisation failed, the previous text stays: ") +
            e.what());
    }
}

const eng::NrbfClass<PreferenceContainer>& PreferenceContainer::NrbfDescribe() {
    static const auto c =
        eng::NrbfClass<PreferenceContainer>("Halvmark.Preference.PreferenceContainer", PREFERENCE_LIBRARY)
            .Field("_hash", &PreferenceContainer::_hash)
            .Field("_json", &PreferenceContainer::_json);
    return c;
}

} // namespace Halvmark::Preference
