#pragma once
/// Scenes described in JSON: assets/scenes/<Name>.json is a list of root entries, each a prefab entry
/// ({"prefab": "Key", "name": ..., "active": ..., "overrides": {...}}) or a plain object node.
#include <string>
#include <string_view>

namespace eng {

class Scenes {
public:
    /// Registers a scene builder for every scene file in the shipped folder; returns how many it found. Game
    /// code may register code builders next to them with SceneManager::Register.
    static int RegisterJsonScenes();
    /// Builds the roots a scene file lists into the scene being built; problems are logged.
    static void BuildFromFile(const std::string& path, std::string_view sceneName);
};

} // namespace eng
