#pragma once
/// The save record of small flags and counters that belong to no other record, one typed map per kind.
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "data/Prefs/PrefData.h"
#include "engine/serial/NrbfClass.h"

/// The five maps (32-bit, float, text, bool, 64-bit) are independent: a key may hold a value in several.
/// Get and Set choose the map from the value's type; any other type logs "[SimplePrefs] Unsupported type: "
/// and changes nothing.
class SimplePrefs final : public PrefData {
public:
    static constexpr const char* KEY = "SimplePrefs";

    /// The map holding a key, in the order the maps are searched.
    enum class KeyType { None, Int, Float, String, Bool, Long };

    SimplePrefs();

    /// The stored value of T's map, else defaultValue; never stores.
    template <class T> T Get(const std::string& key, T defaultValue) const;
    std::string Get(const std::string& key, const char* defaultValue) const {
        return Get<std::string>(key, defaultValue);
    }
    /// Stores and marks the record dirty, unless the key holds an equal value (floats: nearly equal).
    template <class T> void Set(const std::string& key, T value);
    void Set(const std::string& key, const char* value) { Set<std::string>(key, value); }

    bool HasKey(const std::string& key) const;
    /// Removes the key from all five maps; marks the record dirty when something was removed.
    void DeleteKey(const std::string& key);
    /// The first map holding the key (32-bit, float, text, bool, 64-bit); None when absent.
    KeyType GetKeyType(const std::string& key) const;
    /// Five empty maps.
    void Clear() override;

    /// Equal within 0.000001 of the larger magnitude (and at least 8 times the smallest positive float).
    static bool Approximately(float a, float b);

    static const eng::NrbfClass<SimplePrefs>& NrbfDescribe();

private:
    template <class T> static constexpr int MapOf() {
        if constexpr (std::is_same_v<T, int32_t>)
            return 0;
        else if constexpr (std::is_same_v<T, float>)
            return 1;
        else if constexpr (std::is_same_v<T, std::string>)
            return 2;
        else if constexpr (std::is_same_v<T, bool>)
            return 3;
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8)
            return 4;
        else
            return -1;
    }
    /// The map of T in this record (const or not, as self is).
    template <class T, class Self> static auto& MapFor(Self& self) {
        constexpr int map = MapOf<T>();
        if constexpr (map == 0)
            return self._intValues;
        else if constexpr (map == 1)
            return self._floatValues;
        else if constexpr (map == 2)
            return self._stringValues;
        else if constexpr (map == 3)
            return self._boolValues;
        else
            return self._longValues;
    }
    static void LogUnsupported(const char* mangledName);

    std::map<std::string, int32_t> _intValues;
    std::map<std::string, float> _floatValues;
    std::map<std::string, std::string> _stringValues;
    std::map<std::string, bool> _boolValues;
    std::map<std::string, int64_t> _longValues;
};

template <class T> T SimplePrefs::Get(const std::string& key, T defaultValue) const {
    if constexpr (MapOf<T>() < 0) {
        LogUnsupported(typeid(T).name());
        return defaultValue;
    } else {
        const auto& map = MapFor<T>(*this);
        auto it = map.find(key);
        return it == map.end() ? defaultValue : T(it->second);
    }
}

template <class T> void SimplePrefs::Set(const std::string& key, T value) {
    if constexpr (MapOf<T>() < 0) {
        LogUnsupported(typeid(T).name());
    } else {
        auto& map = MapFor<T>(*this);
        auto it = map.find(key);
        if (it != map.end()) {
            if constexpr (std::is_same_v<T, float>) {
                if (Approximately(it->second, value)) return;
            } else {
                if (it->second == value) return;
            }
        }
        map[key] = std::move(value);
        OnChanged();
    }
}
