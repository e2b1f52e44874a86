/*
 * Encrypts and decrypts byte blocks in memory and moves whole files, turning each engine error
 * into one log line and a plain result. The two halves do not call each other: a caller saves with
 * Encrypt then WriteAll, and loads with ReadAll then Decrypt. No state is kept here, and the key
 * is fetched from the build settings on each call.
 */
#include "data/SaveFile.h"

#include <fmt/format.h>

#include "data/Prefs/BuildSettings.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/serial/Aes.h"

const std::string& SaveFile::Key() {
    return BuildSettings::Get().SaveCipherKey();
}

std::span<const uint8_t> SaveFile::KeyBytes() {
    // The span points into the string Key() refers to, so it must not outlive that string or a
    // change to it.
    const std::string& key = Key();
    return {reinterpret_cast<const uint8_t*>(key.data()), key.size()};
}

std::optional<std::vector<uint8_t>> SaveFile::Encrypt(std::span<const uint8_t> plain, std::string_view tag) {
    // Tested before the key, so empty input succeeds even when no key is set.
    if (plain.empty()) return std::vector<uint8_t>{};
    if (Key().empty()) {
        eng::Log::ErrorF("{} EncryptBinary Error: no save cipher key in the build settings", tag);
        return std::nullopt;
    }
    auto cipher = eng::Aes::Encrypt128Cbc(plain, KeyBytes(), KeyBytes());
    if (!cipher) {
        eng::Log::ErrorF("{} EncryptBinary Error: {}", tag, cipher.Error());
        return std::nullopt;
    }
    return std::move(cipher).Value();
}

std::optional<std::vector<uint8_t>> SaveFile::Decrypt(std::span<const uint8_t> cipher, std::string_view tag) {
    // Mirrors Encrypt, which turns empty input into empty output with no padding block.
    if (cipher.empty()) return std::vector<uint8_t>{};
    if (Key().empty()) {
        eng::Log::ErrorF("{} DecryptBinary Error: no save cipher key in the build settings", tag);
        return std::nullopt;
    }
    auto plain = eng::Aes::Decrypt128Cbc(cipher, KeyBytes(), KeyBytes());
    if (!plain) {
        eng::Log::ErrorF("{} DecryptBinary Error: {}", tag, plain.Error());
        return std::nullopt;
    }
    return std::move(plain).Value();
}

SaveFile::ReadResult SaveFile::ReadAll(const std::string& name, std::vector<uint8_t>& bytes,
                                       std::string_view tag) {
    // Asking first separates an absent file, which is Missing and not logged, from a failed query,
    // which is Failed.
    auto exists = eng::Files::Exists(name);
    if (!exists) {
        eng::Log::ErrorF("{} Deserialize Error: {}", tag, exists.ErrorText());
        return ReadResult::Failed;
    }
    if (!exists.Value()) return ReadResult::Missing;
    auto read = eng::Files::ReadAll(name);
    if (!read) {
        eng::Log::ErrorF("{} Deserialize Error: {}", tag, read.ErrorText());
        return ReadResult::Failed;
    }
    // Only this path assigns bytes; after Missing or Failed the caller's buffer is unchanged.
    bytes = std::move(read).Value();
    return ReadResult::Read;
}

bool SaveFile::WriteAll(const std::string& name, std::span<const uint8_t> bytes, std::string_view tag) {
    auto written = eng::Files::WriteAtomic(name, bytes);
    if (!written) {
        eng::Log::ErrorF("{} Serialize Error: {}", tag, written.ErrorText());
        return false;
    }
    return true;
}

bool SaveFile::Delete(const std::string& name, std::string_view tag, std::string_view failure) {
    auto exists = eng::Files::Exists(name);
    if (!exists) {
        eng::Log::ErrorF("{} {}: {}", tag, failure, exists.ErrorText());
        return false;
    }
    // Nothing to delete gives false without a log line, so the result alone does not tell it from
    // a failure.
    if (!exists.Value()) return false;
    auto deleted = eng::Files::Delete(name);
    if (!deleted) {
        eng::Log::ErrorF("{} {}: {}", tag, failure, deleted.ErrorText());
        return false;
    }
    return true;
}
