/*
 * Turns a stored file into a service and serialised bytes back into a file, with the cipher step
 * in between when the info asks for it. Reading ends in one of three ways: a filled service, an
 * empty one for a missing file, or an empty one marked damaged, which makes the controller move
 * the old file aside before it writes.
 */
#include "data/Preference/PreferenceIO.h"

#include "data/Preference/PreferenceEncrypt.h"
#include "data/Preference/PreferenceIOUtility.h"
#include "data/SaveFile.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace Halvmark::Preference {

namespace {
constexpr std::string_view TAG = "[PreferenceFileIO]";
}

// Falls back to the bare name when no path can be formed, so a log line still names the file.
std::string PreferenceIO::PathOf(const std::string& fileName) {
    auto path = eng::FileFolder().PathOf(fileName);
    return path ? path.Value() : fileName;
}

PreferenceService PreferenceIO::Deserialize(const PreferenceFileInfo& info) {
    const std::string& name = info.PreferenceFileName;
    auto damaged = [&] {
        PreferenceService service(info);
        service.SetDamaged(true);
        return service;
    };
    std::vector<uint8_t> bytes;
    switch (SaveFile::ReadAll(name, bytes, TAG)) {
    case SaveFile::ReadResult::Missing:
        return PreferenceService(info);
    case SaveFile::ReadResult::Failed:
        return damaged();
    case SaveFile::ReadResult::Read:
        break;
    }

    if (info.IsEncrypt) {
        auto plain = PreferenceEncrypt::DecryptBinary(bytes);
        // Empty plain text counts as damage too, since a serialised service is never empty; a file
        // of zero bytes ends here.
        if (!plain || plain->empty()) {
            eng::Log::Error("[PreferenceFileIO] Failed to decrypt file: " + PathOf(name));
            return damaged();
        }
        auto service = PreferenceIOUtility::DeserializeFromBytes<PreferenceService>(*plain);
        if (!service) return damaged();
        // Unlike a plain file, an enciphered one takes the registered entry in place of its stored
        // one.
        service->SetInfo(info);
        return std::move(*service);
    }

    auto service = eng::NrbfDeserialize<PreferenceService>(bytes);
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
        // The span now views the local buffer, which must outlive the WriteAll call.
        plain = cipher;
    }
    return SaveFile::WriteAll(name, plain, TAG);
}

bool PreferenceIO::DeleteFile(const std::string& fileName) {
    return SaveFile::Delete(fileName, TAG, "파일 삭제 오류");
}

} // namespace Halvmark::Preference
