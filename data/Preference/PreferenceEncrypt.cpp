#include "data/Preference/PreferenceEncrypt.h"

#include "data/Prefs/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/serial/Aes.h"

namespace Halvmark::Preference {

const std::string& PreferenceEncryptUtility::KEY() {
    return BuildSettings::Get().SaveCipherKey();
}

std::span<const uint8_t> PreferenceEncryptUtility::KeyBytes() {
    const std::string& key = KEY();
    return {reinterpret_cast<const uint8_t*>(key.data()), key.size()};
}

std::optional<std::vector<uint8_t>> PreferenceEncrypt::EncryptBinary(std::span<const uint8_t> rawData) {
    if (rawData.empty()) return std::vector<uint8_t>{};
    auto key = PreferenceEncryptUtility::KeyBytes();
    auto result = eng::Aes::Encrypt128Cbc(rawData, key, key);
    if (!result) {
        eng::Log::Error("[PreferenceEncrypt] EncryptBinary Error: " + result.Error());
        return std::nullopt;
    }
    return std::move(result).Value();
}

std::optional<std::vector<uint8_t>> PreferenceEncrypt::DecryptBinary(std::span<const uint8_t> encryptedData) {
    if (encryptedData.empty()) return std::vector<uint8_t>{};
    auto key = PreferenceEncryptUtility::KeyBytes();
    auto result = eng::Aes::Decrypt128Cbc(encryptedData, key, key);
    if (!result) {
        eng::Log::Error("[PreferenceEncrypt] DecryptBinary Error: " + result.Error());
        return std::nullopt;
    }
    return std::move(result).Value();
}

} // namespace Halvmark::Preference
