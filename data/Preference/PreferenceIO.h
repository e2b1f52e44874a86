#pragma once
/// Reads and writes the preference files in the run's data folder, enciphered when the file's entry asks for
/// it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/Preference/PreferenceService.h"

namespace Halvmark::Preference {

class PreferenceIO {
public:
    using PreferenceFileInfo = PreferenceSettingSO::PreferenceFileInfo;

    /// The file's service. A missing file gives a new empty service; a file that cannot be read gives one
    /// too, with the failure logged and the service marked damaged.
    static PreferenceService Deserialize(const PreferenceFileInfo& info);
    /// Writes already serialised bytes to the file the info names, enciphered if it asks for it, replacing
    /// the file as a whole. Any thread. True when written.
    static bool WriteBytes(const PreferenceFileInfo& info, std::span<const uint8_t> plain);
    /// True when a file was deleted.
    static bool DeleteFile(const std::string& fileName);
    /// The file's absolute path, for log lines.
    static std::string PathOf(const std::string& fileName);
};

} // namespace Halvmark::Preference
