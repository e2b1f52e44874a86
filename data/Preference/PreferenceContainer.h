#pragma once
/// One preference object in a preference file: the hash of its unique key, its JSON text and, once asked
/// for, the live object.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "data/Preference/IPreferenceObject.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/serial/NrbfClass.h"

namespace Halvmark::Preference {

class PreferenceContainer {
public:
    PreferenceContainer() = default;

    /// 32-bit hash of a key's UTF-16 code units up to the first zero unit: two 33-multiply-XOR lanes from
    /// 5381 over the even and the odd positions, combined as h1 + h2 * 1566083941, all wrapping. Keys with
    /// the same hash share one container.
    static int32_t ComputeHash(std::string_view uniqueKey);

    /// A container holding a new live object; its JSON text is written at once.
    template <class T>
    static std::shared_ptr<PreferenceContainer> Create(int32_t hash, std::shared_ptr<T> object) {
        auto container = std::make_shared<PreferenceContainer>();
        container->_hash = hash;
        container->Attach(std::move(object));
        container->WriteJson();
        return container;
    }

    int32_t Hash() const { return _hash; }
    /// The JSON text as of the last flush (or as read from the file).
    const std::string& JsonText() const { return _json; }
    const std::shared_ptr<IPreferenceObject>& Object() const { return _prefObject; }
    bool IsRestored() const { return _isRestored; }

    /// Makes the live object a T read from the JSON text: an empty text gives a new T, and so does a text
    /// that cannot be read (logged). Restored from then on.
    template <class T> void Restore() {
        auto object = std::make_shared<T>();
        if (!_json.empty()) {
            std::string error;
            auto parsed = eng::ParseJson(_json);
            if (!parsed) {
                error = parsed.Err().message;
            } else {
                try {
                    parsed.Value().get_to(*object);
                } catch (const std::exception& e) {
                    error = e.what();
                }
            }
            if (!error.empty()) {
                eng::Log::Error("[PreferenceContainer] 객체 JSON 역직렬화 실패: " + error);
                object = std::make_shared<T>();
            }
        }
        Attach(std::move(object));
    }

    /// Runs the live object's Flush and replaces the JSON text with the object's; a container that was
    /// never restored keeps its stored text.
    void Flush();

    static const eng::NrbfClass<PreferenceContainer>& NrbfDescribe();

private:
    using JsonWriter = eng::Json (*)(const IPreferenceObject&);

    template <class T> static eng::Json JsonOf(const IPreferenceObject& object) {
        return eng::Json(static_cast<const T&>(object));
    }
    template <class T> void Attach(std::shared_ptr<T> object) {
        _prefObject = std::move(object);
        _toJson = &JsonOf<T>;
        _isRestored = true;
    }
    void WriteJson();

    int32_t _hash = 0;
    std::string _json;
    std::shared_ptr<IPreferenceObject> _prefObject;
    bool _isRestored = false;
    /// Writes the live object as the class it was restored as.
    JsonWriter _toJson = nullptr;
};

} // namespace Halvmark::Preference
