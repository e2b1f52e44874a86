#pragma once
/// The cipher and the file steps that the save files and the preference files share: AES-128-CBC with PKCS#7
/// under the build's key text (its 16 bytes are key and IV alike), whole files read, replaced and deleted.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Every step logs its failure under the caller's prefix (`tag`, "[PrefIO]"), so each format keeps its own
/// log lines. The key is never logged. Safe on any thread: a call builds its own cipher state and only reads
/// the key.
class SaveFile {
public:
    /// The key text of the build settings; empty when the settings lack a valid one.
    static const std::string& Key();
    /// Its UTF-8 bytes.
    static std::span<const uint8_t> KeyBytes();

    /// Empty in, empty out; none on failure, logged as "<tag> EncryptBinary Error: ...".
    static std::optional<std::vector<uint8_t>> Encrypt(std::span<const uint8_t> plain, std::string_view tag);
    /// Empty in, empty out; none for a wrong length, a bad padding or a missing key, logged as
    /// "<tag> DecryptBinary Error: ...".
    static std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> cipher, std::string_view tag);

    enum class ReadResult { Missing, Read, Failed };
    /// The whole file in the data folder; Failed (logged "<tag> Deserialize Error: ...") when it exists but
    /// cannot be read.
    static ReadResult ReadAll(const std::string& name, std::vector<uint8_t>& bytes, std::string_view tag);
    /// Replaces the file as a whole, the old one staying on failure (logged "<tag> Serialize Error: ...").
    static bool WriteAll(const std::string& name, std::span<const uint8_t> bytes, std::string_view tag);
    /// True when a file was deleted; a failure is logged as "<tag> <failure>: ...".
    static bool Delete(const std::string& name, std::string_view tag, std::string_view failure);
};
