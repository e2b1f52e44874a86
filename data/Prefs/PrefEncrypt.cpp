/*
 * Forwards the key and both cipher directions to SaveFile, adding only this class's log tag, so
 * records use the same key as SaveFile's other callers.
 */
#include "data/Prefs/PrefEncrypt.h"

#include "data/SaveFile.h"

namespace {
constexpr std::string_view TAG = "[PrefEncrypt]";
}

const std::string& PrefEncrypt::Key() {
    return SaveFile::Key();
}

std::span<const uint8_t> PrefEncrypt::KeyBytes() {
    return SaveFile::KeyBytes();
}

std::optional<std::vector<uint8_t>> PrefEncrypt::Encrypt(std::span<const uint8_t> rawData) {
    return SaveFile::Encrypt(rawData, TAG);
}

std::optional<std::vector<uint8_t>> PrefEncrypt::Decrypt(std::span<const uint8_t> encryptedData) {
    return SaveFile::Decrypt(encryptedData, TAG);
}
