#pragma once
/// The persistent data folder and thread-safe file operations on plain names inside it.
#include "engine/base/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// A folder inside the data folder: the data folder itself, or a fixed sub-folder such as "analytics".
/// Every operation takes a plain file name (no '/', '\\', "..", NUL, not empty); anything else is an error.
/// Errors carry the system's message. Nothing here logs; callers log with their own context.
class FileFolder {
public:
    /// The data folder itself.
    FileFolder() = default;

    /// Relative path of plain segments ("" for the data folder itself).
    const std::string& Relative() const { return _relative; }
    /// Absolute path of this folder under the current data folder.
    std::string Path() const;
    /// Absolute path of a file in this folder.
    Result<std::string> PathOf(std::string_view name) const;

    Result<bool> Exists(std::string_view name) const;
    Result<std::vector<uint8_t>> ReadAll(std::string_view name) const;
    Result<std::string> ReadText(std::string_view name) const;
    /// Replaces the file as a whole or not at all: a temporary beside it is written and synced, renamed over
    /// the target, then the folder is synced. Creates this folder if missing.
    Status WriteAtomic(std::string_view name, std::span<const uint8_t> bytes) const;
    Status WriteAtomic(std::string_view name, std::string_view text) const;
    /// The first half of WriteAtomic, for replacing several files together: writes and syncs the temporary
    /// beside the target, which stays untouched until CommitStaged. Creates this folder if missing.
    Status WriteStaged(std::string_view name, std::span<const uint8_t> bytes) const;
    /// Renames the staged temporary over the target (the folder is not synced: SyncFolder once after the
    /// last commit).
    Status CommitStaged(std::string_view name) const;
    /// Removes a staged temporary that will not be committed.
    void DiscardStaged(std::string_view name) const;
    /// Commits several staged files as one set: their names are first written to a commit list, so a crash
    /// between two renames is completed at the next start (RecoverInterruptedCommit) and the folder never
    /// keeps new files of the set beside old ones. The folder is synced. One status per name.
    std::vector<Status> CommitStagedSet(const std::vector<std::string>& names) const;
    /// Makes the renames and deletions done in this folder durable.
    Status SyncFolder() const;
    /// Removes the file; a file that is already missing is not an error.
    Status Delete(std::string_view name) const;
    /// Moves the file aside under the first free name of "<name>.bad", "<name>.bad.1", "<name>.bad.2"...,
    /// so an earlier kept copy is never replaced. Gives the name it was kept under.
    Result<std::string> RenameAside(std::string_view name) const;
    /// Appends the text and a newline, creating the file (and this folder) if missing.
    Status AppendLine(std::string_view name, std::string_view line) const;

private:
    friend class Files;
    explicit FileFolder(std::string relative) : _relative(std::move(relative)) {}
    std::string _relative;
};

/// The data folder: `--data-dir`, or else $XDG_DATA_HOME/quillhaven, or ~/.local/share/quillhaven.
/// Set it once at start before other threads use files; tests set a fresh temporary folder per case.
/// The static operations work on files directly in the data folder.
class Files {
public:
    /// Fixes the data folder (empty: the per-user default) and creates it if missing.
    static Status SetDataFolder(const std::string& path);
    static std::string DefaultDataFolder();
    /// The current data folder; the per-user default if none was set.
    static std::string DataFolder();

    /// A sub-folder given as plain segments ("analytics", "analytics/2024/"); an error for anything else.
    static Result<FileFolder> Folder(std::string_view relative);
    /// True for a name the operations accept.
    static bool IsPlainName(std::string_view name);
    /// The temporary file name WriteAtomic uses for a target (a crash can leave it behind; it is never read).
    static std::string TempNameFor(std::string_view name);
    /// Removes the temporary files a crash left in the data folder (and its sub-folders) mid-write; they are
    /// never read, and a record that is not saved again would keep them forever. Call at start, before any
    /// writer runs. Returns the names removed (relative to the data folder).
    static std::vector<std::string> RemoveStaleTemporaries();
    /// Completes a set commit of the data folder that a crash cut off: the staged files its commit list names
    /// are renamed into place. Call at start, before RemoveStaleTemporaries. Returns the names committed.
    static std::vector<std::string> RecoverInterruptedCommit();
    /// The commit list's file name.
    static constexpr std::string_view COMMIT_LIST = "commit.pending";

    static Result<bool> Exists(std::string_view name) { return FileFolder().Exists(name); }
    static Result<std::vector<uint8_t>> ReadAll(std::string_view name) { return FileFolder().ReadAll(name); }
    static Result<std::string> ReadText(std::string_view name) { return FileFolder().ReadText(name); }
    static Status WriteAtomic(std::string_view name, std::span<const uint8_t> bytes) {
        return FileFolder().WriteAtomic(name, bytes);
    }
    static Status WriteAtomic(std::string_view name, std::string_view text) {
        return FileFolder().WriteAtomic(name, text);
    }
    static Status Delete(std::string_view name) { return FileFolder().Delete(name); }
    static Result<std::string> RenameAside(std::string_view name) { return FileFolder().RenameAside(name); }
    static Status AppendLine(std::string_view name, std::string_view line) {
        return FileFolder().AppendLine(name, line);
    }
};

} // namespace eng
