#pragma once
/// The preference store tests' objects and fixture: a fresh data folder, a test key in the build settings,
/// and a store reset after each case.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/Preference/ObProp.h"
#include "data/Preference/PreferenceObjectBase.h"
#include "data/Preference/PreferenceSettingSO.h"
#include "data/Preference/Prefs.h"
#include "data/Prefs/BuildSettings.h"
#include "engine/assets/AssetRoots.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "tests/engine/base/TempDataFolder.h"
#include "tests/game/TestWorld.h"

namespace preftest {

using namespace Halvmark::Preference;
// The save library's Prefs is in scope too; in these tests the name means the preference store.
using Halvmark::Preference::Prefs;

inline constexpr const char* TEST_KEY = "t3stk3y0t3stk3y0";

/// A preference object with a watched counter and a text.
struct PlayerPrefs : PreferenceObjectBase {
    static constexpr const char* FILE = "player.pref";
    PlayerPrefs() : PreferenceObjectBase(FILE) {}
    ObProp<int32_t> coins{0, this};
    std::string name;
};
inline void to_json(eng::Json& json, const PlayerPrefs& p) {
    json = eng::Json{{"coins", p.coins}, {"name", p.name}};
}
inline void from_json(const eng::Json& json, PlayerPrefs& p) {
    json.at("coins").get_to(p.coins);
    json.at("name").get_to(p.name);
}

/// Another class in the same file.
struct OptionPrefs : PreferenceObjectBase {
    OptionPrefs() : PreferenceObjectBase(PlayerPrefs::FILE) {}
    bool sound = true;
};
inline void to_json(eng::Json& json, const OptionPrefs& p) {
    json = eng::Json{{"sound", p.sound}};
}
inline void from_json(const eng::Json& json, OptionPrefs& p) {
    json.at("sound").get_to(p.sound);
}

inline std::shared_ptr<PreferenceSettingSO> SettingsFrom(const std::string& jsonText) {
    auto parsed = eng::ParseJson(jsonText);
    EXPECT_TRUE(parsed.Ok()) << jsonText;
    return PreferenceSettingSO::FromJson(parsed.Value(), "test");
}

/// Settings with the one file player.pref and otherwise the defaults (threaded writes, nothing loaded at
/// start), with any extra members written in front (`"autoLoad": true, `).
inline std::shared_ptr<PreferenceSettingSO> PlayerFileSettings(bool encrypt, const std::string& extra = "") {
    return SettingsFrom("{" + extra + R"("preferenceFileInfos": [{"preferenceFileName": ")" +
                        std::string(PlayerPrefs::FILE) + R"(", "isEncrypt": )" +
                        (encrypt ? "true" : "false") + "}]}");
}

inline std::vector<uint8_t> ReadData(const std::string& name) {
    auto bytes = eng::Files::ReadAll(name);
    return bytes ? bytes.Value() : std::vector<uint8_t>{};
}

inline bool DataExists(const std::string& name) {
    auto exists = eng::Files::Exists(name);
    return exists && exists.Value();
}

class PreferenceStoreTest : public TestWorld {
protected:
    void SetUp() override {
        const std::string keyFile = _data.Path() + "/test_build_settings.json";
        std::ofstream(keyFile) << R"({"saveCipherKey": ")" << TEST_KEY << R"("})";
        BuildSettings::LoadFrom(keyFile);
    }
    void TearDown() override { EndWorld(); }

    /// A new run of the store: everything in memory forgotten, the files kept.
    void Restart(std::shared_ptr<PreferenceSettingSO> settings) {
        Prefs::ResetForTests();
        Prefs::Initialize(std::move(settings));
    }

    eng::test::TempDataFolder _data;
};

} // namespace preftest
