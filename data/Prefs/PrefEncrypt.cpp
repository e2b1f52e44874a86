#include "data/Prefs/PrefEncrypt.h"

#include "data/Prefs/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/serial/Aes.h"

const std::string& PrefEncrypt::Key() {
    return BuildSettings::Get().SaveCipherKey();
}

std::span<const uint8_t> PrefEncrypt::KeyBytes() {
    const std::string& key = Key();
    return {reinterpret_cast<const uint8_t*>(key.data()), key.size()};
}

std::optional<std::vector<uint8_t>> PrefEncrypt::Encrypt(std::span<const uint8_t> rawData) {
    if (rawData.empty()) return std::vector<uint8_t>{};
    if (Key().empty()) {
        eng::Log::Error("[PrefEncrypt] EncryptBinary Error: no save cipher key in the build settings");
        return std::nullopt;
    }
    auto cipher = eng::Aes::Encrypt128Cbc(rawData, KeyBytes(), KeyBytes());
    if (!cipher) {
        eng::Log::Error("[PrefEncrypt] EncryptBinary Error: " + cipher.Error());
        return std::nullopt;
    }
    return std::move(cipher).Value();
}

std::optional<std::vector<uint8_t>> PrefEncrypt::Decrypt(std::span<const uint8_t> encryptedData) {
    if (encryptedData.empty()) return std::vector<uint8_t>{};
    if (Key().empty()) {
        eng::Log::Error("[PrefEncrypt] DecryptBinary Error: no save cipher key in the build settings");
        return std::nullopt;
    }
    auto plain = eng::Aes::Decrypt128Cbc(encryptedData, KeyBytes(), KeyBytes());
    if (!plain) {
        eng::Log::Error("[PrefEncrypt] DecryptBinary Error: " + plain.Error());
        return std::nullopt;
    }
    return std::move(plain).Value();
}
