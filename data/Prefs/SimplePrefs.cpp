/*
 * Keeps small values in five typed maps and calls OnChanged only when a stored value is replaced,
 * added or removed. The header's templates pick the map from the value's type at compile time,
 * while the functions here that take only a key look through all five. The field table at the end
 * hands the same maps to the serializer by name.
 */
#include "data/Prefs/SimplePrefs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <memory>

#include "data/Prefs/GameLibrary.h"
#include "engine/base/Log.h"

SimplePrefs::SimplePrefs() : PrefData(KEY) {
    Clear();
}

bool SimplePrefs::HasKey(const std::string& key) const {
    return GetKeyType(key) != KeyType::None;
}

void SimplePrefs::DeleteKey(const std::string& key) {
    // Every map is asked because a key may sit in several. A key held as both an int and a text
    // gives 2, yet OnChanged runs once.
    size_t removed = _intValues.erase(key) + _floatValues.erase(key) + _stringValues.erase(key) +
                     _boolValues.erase(key) + _longValues.erase(key);
    if (removed > 0) OnChanged();
}

SimplePrefs::KeyType SimplePrefs::GetKeyType(const std::string& key) const {
    if (_intValues.count(key)) return KeyType::Int;
    if (_floatValues.count(key)) return KeyType::Float;
    if (_stringValues.count(key)) return KeyType::String;
    if (_boolValues.count(key)) return KeyType::Bool;
    if (_longValues.count(key)) return KeyType::Long;
    return KeyType::None;
}

// Unlike DeleteKey, this does not call OnChanged.
void SimplePrefs::Clear() {
    _intValues.clear();
    _floatValues.clear();
    _stringValues.clear();
    _boolValues.clear();
    _longValues.clear();
}

bool SimplePrefs::Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the values: 1000 and 1000.0005 differ by less than 0.001 and count
    // as equal. The second term keeps it above zero, as two zeros would otherwise fail the strict
    // comparison.
    return std::fabs(b - a) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

void SimplePrefs::LogUnsupported(const char* mangledName) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. On failure
    // the mangled name is logged instead.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), std::free);
    eng::Log::Error(std::string("[SimplePrefs] Unsupported type: ") +
                    (status == 0 && readable ? readable.get() : mangledName));
}

const eng::NrbfClass<SimplePrefs>& SimplePrefs::NrbfDescribe() {
    static const auto c = eng::NrbfClass<SimplePrefs>(KEY, GAME_LIBRARY)
                              .Field("_intValues", &SimplePrefs::_intValues)
                              .Field("_floatValues", &SimplePrefs::_floatValues)
                              .Field("_stringValues", &SimplePrefs::_stringValues)
                              .Field("_boolValues", &SimplePrefs::_boolValues)
                              .Field("_longValues", &SimplePrefs::_longValues);
    return c;
}
