#pragma once
/// Synchronous loads by path from the shipped resources folder ("Platform/Ads", "NetworkConfig"): settings
/// objects read by their registered type, or a file's text. One shared object per path; missing gives null.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/SettingsAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"

namespace eng {

class Resources {
public:
    /// The folder paths are relative to: "resources" in the shipped folder.
    static std::string Folder();

    /// T is TextAsset (the text of "<path>" with any extension) or a settings type (read from "<path>.json"
    /// by its "type" field). Null and a warning when missing, unreadable or of another type.
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        if constexpr (std::is_same_v<T, TextAsset>) {
            return LoadText(path);
        } else {
            static_assert(std::is_base_of_v<SettingsAsset, T>, "Resources load text or settings types");
            auto settings = LoadSettings(path);
            if (!settings) return nullptr;
            auto typed = std::dynamic_pointer_cast<T>(settings);
            if (!typed)
                Log::WarningF("[Resources] '{}' is a '{}', not the type asked for", path,
                              settings->TypeName());
            return typed;
        }
    }
    static std::shared_ptr<TextAsset> LoadText(std::string_view path);
    static std::shared_ptr<SettingsAsset> LoadSettings(std::string_view path);

    /// Forgets every cached object (the next load reads the file again).
    static void UnloadAll();
};

} // namespace eng
