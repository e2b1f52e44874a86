// libFuzzer target for the settings files of the data folder: arbitrary bytes as the key-value store's file
// and as the outside services' settings file, each read as the game reads it at start. What the store keeps
// must save and read back to the same entries, byte for byte.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "engine/base/Files.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "sdk/SdkSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetConsole(false);
    const std::string shm = "/dev/shm";
    std::string pattern =
        (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path().string()) +
        "/qh-fuzz-settings-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    eng::Files::SetDataFolder(pattern);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (!eng::Files::WriteAtomic("prefs.json", bytes) ||
        !eng::Files::WriteAtomic(sdk::SdkSettings::FILE_NAME, bytes))
        std::abort();
    sdk::SdkSettings::Load();

    eng::KeyValueTable table;
    table.Load();
    if (!table.Save()) std::abort();
    const std::string saved = eng::Files::ReadText("prefs.json").Value();
    eng::KeyValueTable again;
    again.Load();
    if (!again.Save() || eng::Files::ReadText("prefs.json").Value() != saved) std::abort();
    return 0;
}
