#pragma once
/// The preference files' cipher: AES-128-CBC with PKCS#7, key and IV both the 16 bytes of the build's key
/// text, the same cipher and key as the save files.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Halvmark::Preference {

/// The key text of the build settings, shared with the save files. Never logged.
class PreferenceEncryptUtility {
public:
    /// Empty when the build settings lack a valid key (logged when they are read).
    static const std::string& KEY();
    static std::span<const uint8_t> KeyBytes();
};

class PreferenceEncrypt {
public:
    /// The cipher text; empty for empty input; none on failure (logged).
    static std::optional<std::vector<uint8_t>> EncryptBinary(std::span<const uint8_t> rawData);
    /// The plain bytes; empty for empty input; none on failure such as a bad length or padding (logged).
    static std::optional<std::vector<uint8_t>> DecryptBinary(std::span<const uint8_t> encryptedData);
};

} // namespace Halvmark::Preference
