#pragma once
/// The save files' cipher: AES-128-CBC with PKCS#7 padding, the key text's 16 bytes as both key and IV.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// The same plain bytes always give the same cipher text (fixed IV). Safe on any thread: each call builds its
/// own cipher state and only reads the key.
class PrefEncrypt {
public:
    /// The key text of the build settings (16 lower-case letters and digits; empty when the settings lack
    /// it).
    static const std::string& Key();
    /// Its UTF-8 bytes.
    static std::span<const uint8_t> KeyBytes();

    /// Empty input gives empty output; a failure logs "[PrefEncrypt] EncryptBinary Error: ..." and gives
    /// none.
    static std::optional<std::vector<uint8_t>> Encrypt(std::span<const uint8_t> rawData);
    /// Empty input gives empty output; a wrong length, a bad padding or a missing key logs
    /// "[PrefEncrypt] DecryptBinary Error: ..." and gives none.
    static std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> encryptedData);
};
