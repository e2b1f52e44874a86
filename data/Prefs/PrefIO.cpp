/*
 * Carries a record's bytes between its file and the typed templates of the header. Reading ends in
 * a status from which Deserialize picks the stored record or one with defaults. A save takes three
 * steps in fixed order: StageFile for each record, KeepDamagedAside, then CommitFiles for the
 * whole set; DiscardStaged backs out of the first.
 */
#include "data/Prefs/PrefIO.h"

#include "data/Prefs/PrefEncrypt.h"
#include "data/Prefs/PrefSystem.h"
#include "data/SaveFile.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

#include <optional>

namespace {

constexpr std::string_view TAG = "[PrefIO]";
std::string g_persistentDataPath;

} // namespace

void PrefIO::Initialize() {
    g_persistentDataPath = eng::Files::DataFolder();
}

// Fills the path on first use if Initialize has not run; PrefSystem runs it before starting the
// writer threads, which also come here for log texts.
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
    if (!PrefSystem::UseEncryption) {
        plain = std::move(bytes);
        return ReadStatus::Read;
    }
    auto deciphered = PrefEncrypt::Decrypt(bytes);
    // Empty plain text counts as damage too: a zero-byte file deciphers to nothing, and
    // DeserializeFromBytes would turn that into defaults without setting its failed flag.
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

eng::Status PrefIO::StageFile(const std::string& key, std::span<const uint8_t> plain) {
    // Declared outside the branch because `plain` is only a view and points into this buffer until
    // the write is done.
    std::optional<std::vector<uint8_t>> cipher;
    if (PrefSystem::UseEncryption) {
        cipher = PrefEncrypt::Encrypt(plain);
        if (!cipher) return eng::Fail("[PrefIO] Failed to encrypt file: " + GetPath(key));
        plain = *cipher;
    }
    auto staged = eng::FileFolder().WriteStaged(FileName(key), plain);
    if (!staged) return eng::Fail("[PrefIO] Serialize Error: " + staged.ErrorText());
    return {};
}

eng::Status PrefIO::KeepDamagedAside(const std::string& key, bool& keepDamagedAside) {
    if (!keepDamagedAside) return {};
    const std::string name = FileName(key);
    // The file that could not be read at start may still be the player's only copy: keep it.
    auto exists = eng::Files::Exists(name);
    // A failed existence check is treated as "there is a file", so the rename is tried rather than
    // risking an overwrite.
    if (!exists.Ok() || exists.Value()) {
        auto moved = eng::Files::RenameAside(name);
        if (!moved) {
            // The flag stays set on this path, so the next save tries the rename again before
            // replacing anything.
            DiscardStaged(key);
            return eng::Fail("[PrefIO] Serialize Error: the unreadable file could not be kept aside: " +
                             moved.ErrorText());
        }
        eng::Log::Error("[PrefIO] Kept the unreadable file as " + GetEnsurePath() + "/" + moved.Value());
    }
    // Also cleared when no file was found; the caller stores it back in the lane, so later saves
    // skip this step.
    keepDamagedAside = false;
    return {};
}

std::vector<eng::Status> PrefIO::CommitFiles(const std::vector<std::string>& keys) {
    std::vector<std::string> names;
    names.reserve(keys.size());
    for (const std::string& key : keys)
        names.push_back(FileName(key));
    // Results are matched to keys by position: PrefSaveBatch reads entry j as the outcome of the
    // j-th key.
    std::vector<eng::Status> results = eng::FileFolder().CommitStagedSet(names);
    for (eng::Status& result : results)
        if (!result) result = eng::Fail("[PrefIO] Serialize Error: " + result.ErrorText());
    return results;
}

void PrefIO::DiscardStaged(const std::string& key) {
    eng::FileFolder().DiscardStaged(FileName(key));
}


bool PrefIO::DeleteFile(const std::string& key) {
    return SaveFile::Delete(FileName(key), TAG, "Delete Error");
}
