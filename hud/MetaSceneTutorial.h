#pragma once
/// The decoration tutorial's saved step flags, which the decoration screen's buttons wait for.
#include <string>
#include <string_view>

#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"

class MetaSceneTutorial {
public:
    static constexpr const char* KEY_PREFIX = "meta_scene_tutorial/";

    /// The step's flag ("meta_scene_tutorial/" + key in SimplePrefs); false while the record is not loaded.
    static bool IsCompleted(std::string_view key) {
        SimplePrefs* prefs = Prefs::IsInitialized() ? Prefs::Get<SimplePrefs>() : nullptr;
        return prefs && prefs->Get(KEY_PREFIX + std::string(key), false);
    }
};
