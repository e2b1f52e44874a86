/*
 * Forwards key access, encryption and decryption to SaveFile under its own log tag, and keeps no
 * key or state itself.
 */
#include "data/Preference/PreferenceEncrypt.h"

#include "data/SaveFile.h"

namespace Halvmark::Preference {

namespace {
constexpr std::string_view TAG = "[PreferenceEncrypt]";
}

const std::string& PreferenceEncryptUtility::KEY() {
    return SaveFile::Key();
}

std::span<const uint8_t> PreferenceEncryptUtility::KeyBytes() {
    return SaveFile::KeyBytes();
}

std::optional<std::vector<uint8_t>> PreferenceEncrypt::EncryptBinary(std::span<const uint8_t> rawData) {
    return SaveFile::Encrypt(rawData, TAG);
}

std::optional<std::vector<uint8_t>> PreferenceEncrypt::DecryptBinary(std::span<const uint8_t> encryptedData) {
    // Deserialize treats both none and an empty result as a damaged file.
    return SaveFile::Decrypt(encryptedData, TAG);
}

} // namespace Halvmark::Preference
