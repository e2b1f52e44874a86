#include "data/Prefs/PrefIO.h"

#include "data/Prefs/PrefEncrypt.h"
#include "data/SaveFile.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace {

constexpr std::string_view TAG = "[PrefIO]";
std::string g_persistentDataPath;

} // namespace

void PrefIO::Initialize() {
    g_persistentDataPath = eng::Files::DataFolder();
}

const std::string& PrefIO::GetEnsurePath() {
    if (g_persistentDataPath.empty()) g_persistentDataPath = eng::Files::DataFolder();
    return g_persistentDataPath;
}

std::string PrefIO::GetPath(std::string_view key) {
    return GetEnsurePath() + "/" + FileName(key);
}

PrefIO::ReadStatus PrefIO::ReadPlain(const std::string& key, std::vector<uint8_t>& plain) {
    std::vector<uint8_t> bytes;
    switch (SaveFile::ReadAll(FileName(key), bytes, TAG)) {
    case SaveFile::ReadResult::Missing:
        return ReadStatus::Missing;
    case SaveFile::ReadResult::Failed:
        return ReadStatus::Damaged;
    case SaveFile::ReadResult::Read:
        break;
    }
    auto deciphered = PrefEncrypt::Decrypt(bytes);
    if (!deciphered || deciphered->empty()) {
        eng::Log::Error("[PrefIO] Failed to decrypt file: " + GetPath(key));
        return ReadStatus::Damaged;
    }
    plain = std::move(*deciphered);
    return ReadStatus::Read;
}

void PrefIO::LogBadGraph(std::string_view className, const std::string& description) {
    eng::Log::ErrorF("[PrefIO] DeserializeFromBytes<{}> Exception: {}", className, description);
}

bool PrefIO::WriteFile(const std::string& key, std::span<const uint8_t> plain, bool& keepDamagedAside) {
    auto cipher = PrefEncrypt::Encrypt(plain);
    if (!cipher) {
        eng::Log::Error("[PrefIO] Failed to encrypt file: " + GetPath(key));
        return false;
    }
    const std::string name = FileName(key);
    if (keepDamagedAside) {
        // The file that could not be read at start may still be the player's only copy: keep it.
        auto exists = eng::Files::Exists(name);
        if (!exists.Ok() || exists.Value()) {
            auto moved = eng::Files::RenameAside(name);
            if (!moved) {
                eng::Log::Error("[PrefIO] Serialize Error: the unreadable file could not be kept aside: " +
                                moved.ErrorText());
                return false;
            }
            eng::Log::Error("[PrefIO] Kept the unreadable file as " + GetPath(key) + ".bad");
        }
        keepDamagedAside = false;
    }
    return SaveFile::WriteAll(name, *cipher, TAG);
}

bool PrefIO::DeleteFile(const std::string& key) {
    return SaveFile::Delete(FileName(key), TAG, "Delete Error");
}
