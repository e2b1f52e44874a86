#include "data/Preference/PreferenceIO.h"

#include "data/Preference/PreferenceEncrypt.h"
#include "data/Preference/PreferenceIOUtility.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace Halvmark::Preference {

std::string PreferenceIO::PathOf(const std::string& fileName) {
    auto path = eng::FileFolder().PathOf(fileName);
    return path ? path.Value() : fileName;
}

PreferenceService PreferenceIO::Deserialize(const PreferenceFileInfo& info) {
    const std::string& name = info.PreferenceFileName;
    auto exists = eng::Files::Exists(name);
    if (exists && !exists.Value()) return PreferenceService(info);

    auto damaged = [&] {
        PreferenceService service(info);
        service.SetDamaged(true);
        return service;
    };
    auto bytes = eng::Files::ReadAll(name);
    if (!exists || !bytes) {
        eng::Log::Error("[PreferenceFileIO] Deserialize Error: " +
                        (!exists ? exists.ErrorText() : bytes.ErrorText()));
        return damaged();
    }

    if (info.IsEncrypt) {
        auto plain = PreferenceEncrypt::DecryptBinary(bytes.Value());
        if (!plain || plain->empty()) {
            eng::Log::Error("[PreferenceFileIO] Failed to decrypt file: " + PathOf(name));
            return damaged();
        }
        auto service = PreferenceIOUtility::DeserializeFromBytes<PreferenceService>(*plain);
        if (!service) return damaged();
        service->SetInfo(info);
        return std::move(*service);
    }

    auto service = eng::NrbfDeserialize<PreferenceService>(bytes.Value());
    if (!service) {
        eng::Log::Error("[PreferenceFileIO] Deserialize Error: " + service.Error());
        return damaged();
    }
    // A plain file keeps its stored entry; one stored without a name would be written nowhere.
    if (service.Value().Info().PreferenceFileName.empty()) service.Value().SetInfo(info);
    return std::move(service).Value();
}

bool PreferenceIO::WriteBytes(const PreferenceFileInfo& info, std::span<const uint8_t> plain) {
    const std::string& name = info.PreferenceFileName;
    std::vector<uint8_t> cipher;
    if (info.IsEncrypt) {
        auto encrypted = PreferenceEncrypt::EncryptBinary(plain);
        if (!encrypted) {
            eng::Log::Error("[PreferenceFileIO] Failed to encrypt file: " + PathOf(name));
            return false;
        }
        cipher = std::move(*encrypted);
        plain = cipher;
    }
    auto written = eng::Files::WriteAtomic(name, plain);
    if (!written) {
        eng::Log::Error("[PreferenceFileIO] Serialize Error: " + written.ErrorText());
        return false;
    }
    return true;
}

bool PreferenceIO::DeleteFile(const std::string& fileName) {
    auto exists = eng::Files::Exists(fileName);
    if (exists && !exists.Value()) return false;
    auto deleted = exists ? eng::Files::Delete(fileName) : eng::Status(exists.Err());
    if (!deleted) {
        eng::Log::Error("[PreferenceFileIO] 파일 삭제 오류: " + deleted.ErrorText());
        return false;
    }
    return true;
}

} // namespace Halvmark::Preference
