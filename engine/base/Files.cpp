/*
 * Keeps a process-wide data folder and does file work on plain names inside it. A whole-file write
 * goes to a temporary beside the target, is synced, renamed over it, and made durable by syncing
 * the folder; staged writes split that path so that several files can be committed together.
 * Functions that change a named file hold a lock stripe chosen by its full path, while the folder
 * setting has its own mutex. A commit list on disk lets the next start finish an interrupted set,
 * and this must happen before stale temporaries are removed.
 */
#include "engine/base/Files.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

// Changing this moves the default data folder, so files saved under the old name would no longer
// be found.
constexpr const char* APP_FOLDER = "quillhaven";

struct FilesState {
    std::mutex mutex;
    std::string dataFolder;
    // Tells whether dataFolder was chosen or defaulted yet; both fields are read and written under
    // the mutex.
    bool set = false;
    // Writers of the same path share one lock stripe, so two saves of one file never interleave.
    std::array<std::mutex, 16> stripes;
};

// A function-local static is built on first use, once, even when several threads arrive together.
FilesState& State() {
    static FilesState state;
    return state;
}

// Unrelated paths can hash to the same stripe, and these mutexes are not recursive. Code holding
// one stripe must therefore not take another, not even for a different file. Callers must also
// build the path the same way, folder + "/" + name, or one file would get two locks.
std::mutex& StripeFor(const std::string& path) {
    return State().stripes[std::hash<std::string>{}(path) % State().stripes.size()];
}

std::string SystemMessage(int err) {
    char buf[256];
    // GNU strerror_r: thread-safe, returns the message (maybe a static string, maybe buf).
    return strerror_r(err, buf, sizeof buf);
}

Error SystemError(std::string_view op, const std::string& path, int err) {
    return Fail(fmt::format("{} {}: {}", op, path, SystemMessage(err)));
}

// Control characters would break up an error message, so they become '?'. The cast keeps bytes
// from 0x80 up, as in UTF-8 text, from looking negative and being replaced.
std::string Printable(std::string_view name) {
    std::string out;
    for (char c : name)
        out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    return out;
}

Error BadName(std::string_view name) {
    return Fail(fmt::format("invalid file name \"{}\"", Printable(name)));
}

/// mkdir -p; an existing directory is fine.
Status MakeFolders(const std::string& path) {
    struct stat st;
    // The usual case ends here with a single system call, which matters because each write calls
    // this function.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    std::string partial;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        partial = path.substr(0, next);
        pos = next + 1;
        // An absolute path starts with '/', so its first piece is empty; doubled slashes just
        // repeat a folder that exists by then.
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            int err = errno;
            // mkdir can report something other than EEXIST for a folder that is there, for example
            // on a read-only file system, so an existing directory is accepted whatever the error
            // was.
            if (::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
            return SystemError("create folder", partial, err);
        }
    }
    if (::stat(path.c_str(), &st) != 0) return SystemError("create folder", path, errno);
    // EEXIST was accepted above without asking what exists; a regular file at the final path is
    // caught here.
    if (!S_ISDIR(st.st_mode)) return SystemError("create folder", path, ENOTDIR);
    return {};
}

/// Renames without replacing: false with errno EEXIST when the new name is taken.
bool MoveToFreeName(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two errors mean that the no-replace rename is unavailable. For others errno is
    // left as it is, because RenameAside reads it to tell a taken name from a real failure.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link fails the same way on a taken name.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

/// How many damaged copies of one file are kept aside at most.
constexpr int MAX_ASIDE_COPIES = 100;

// Syncing a file does not make its directory entry durable. Renames and deletions may be lost in a
// power failure until the folder itself is synced.
Status SyncFolderAt(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return SystemError("sync folder", folder, errno);
    int rc = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    int err = errno;
    ::close(fd);
    if (rc != 0) return SystemError("sync folder", folder, err);
    return {};
}

// write may take fewer bytes than asked or be interrupted by a signal, so this continues from
// where it stopped. On false, errno still holds the cause, and callers save it before they close
// the descriptor.
bool WriteFully(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    struct passwd pw;
    struct passwd* found = nullptr;
    char buf[4096];
    // The passwd fields point into buf, so the name must be copied into the returned string before
    // this function ends.
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return ".";
}

// Fixes a relative path against the current directory, so a later change of directory does not
// move the data folder. Trailing slashes go, except for "/" itself: "saves/" started from /tmp
// becomes "/tmp/saves". If the current directory cannot be read, the path stays relative.
std::string Absolute(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (!p.empty() && p.front() == '/') return p;
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return p;
    return p.empty() || p == "." ? std::string(buf) : std::string(buf) + "/" + p;
}

/// Writes and syncs the temporary beside the target; the caller holds the target's stripe.
Status StageLocked(const std::string& folder, std::string_view name, std::span<const uint8_t> bytes) {
    // The temporary sits in the target's own folder because rename cannot cross file systems. Its
    // name is fixed per target, so O_TRUNC below simply reuses one left by a crash, and the stripe
    // keeps two writers out of it.
    const std::string temp = folder + "/" + Files::TempNameFor(name);
    if (Status made = MakeFolders(folder); !made) return made;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return SystemError("create", temp, errno);
    // The error number is passed in by value, so the unlink cannot change what gets reported.
    auto abandon = [&](std::string_view op, int err) {
        ::unlink(temp.c_str());
        return SystemError(op, temp, err);
    };
    if (!WriteFully(fd, bytes.data(), bytes.size())) {
        int err = errno;
        ::close(fd);
        return abandon("write", err);
    }
    // The data must be on disk before any rename. Otherwise a crash could leave the target's name
    // pointing at a file whose contents never arrived.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return abandon("sync", err);
    }
    if (::close(fd) != 0) return abandon("close", errno);
    return {};
}

/// Renames the temporary over the target; the caller holds the target's stripe.
Status CommitLocked(const std::string& folder, std::string_view name) {
    const std::string target = folder + "/" + std::string(name);
    const std::string temp = folder + "/" + Files::TempNameFor(name);
    // On failure the temporary is deleted as well, so a retry has to stage the bytes again.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return SystemError("rename", target, err);
    }
    return {};
}

} // namespace

std::string Files::DefaultDataFolder() {
    // The XDG base-directory rules: a relative $XDG_DATA_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/" + APP_FOLDER;
    return HomeFolder() + "/.local/share/" + APP_FOLDER;
}

Status Files::SetDataFolder(const std::string& path) {
    // An empty path selects the default. The choice is stored before the folder is created and
    // stays in force if creation fails; later writes try to create it again through MakeFolders.
    std::string folder = Absolute(path.empty() ? DefaultDataFolder() : path);
    {
        std::lock_guard lock(State().mutex);
        State().dataFolder = folder;
        State().set = true;
    }
    return MakeFolders(folder);
}

std::string Files::DataFolder() {
    FilesState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (s.set) return s.dataFolder;
    }
    // Nobody chose a folder: use the default, created on first use.
    std::string folder = DefaultDataFolder();
    // Done without the lock, so disk work does not hold up other threads. Another thread may set a
    // folder meanwhile, so the flag is checked again below and the first choice stored wins.
    MakeFolders(folder);
    std::lock_guard lock(s.mutex);
    if (!s.set) {
        s.dataFolder = folder;
        s.set = true;
    }
    return s.dataFolder;
}

bool Files::IsPlainName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    // Refuses ".." anywhere in the name, so "a..b" is rejected too. With separators also refused,
    // a name cannot lead out of its folder.
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

Result<FileFolder> Files::Folder(std::string_view relative) {
    std::string normal;
    std::string_view rest = relative;
    // One trailing slash is allowed. A leading or doubled slash produces an empty segment, which
    // IsPlainName rejects, so absolute paths fail. Nothing is created on disk here; the first
    // write does that.
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    if (rest.empty()) return FileFolder();
    while (true) {
        size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        if (!IsPlainName(segment))
            return Fail(fmt::format("invalid folder name \"{}\"", Printable(relative)));
        if (!normal.empty()) normal += '/';
        normal += segment;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return FileFolder(std::move(normal));
}

std::string Files::TempNameFor(std::string_view name) {
    return fmt::format(".{}.tmp", name);
}

std::vector<std::string> Files::RemoveStaleTemporaries() {
    std::vector<std::string> removed;
    const std::filesystem::path root = DataFolder();
    std::error_code ec;
    // Uses the error-code forms, so an unreadable folder ends the walk quietly and the names
    // removed so far are still returned.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Staged files of an unfinished set have this same form, so running this before
        // RecoverInterruptedCommit would delete the data that recovery needs.
        const std::string name = it->path().filename().string();
        // Only the exact form TempNameFor makes: ".<name>.tmp" as a regular file.
        if (name.size() <= 5 || name.front() != '.' || !name.ends_with(".tmp")) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (::unlink(it->path().c_str()) == 0)
            removed.push_back(std::filesystem::relative(it->path(), root, typeError).string());
    }
    return removed;
}

std::vector<std::string> Files::RecoverInterruptedCommit() {
    std::vector<std::string> committed;
    FileFolder root;
    // The list itself is written with WriteAtomic, so it is found complete or not at all. Without
    // one there is nothing to finish.
    auto list = root.ReadText(COMMIT_LIST);
    if (!list) return committed;
    size_t start = 0;
    const std::string& text = list.Value();
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string name = text.substr(start, end - start);
        start = end + 1;
        // The list is data read from disk, so its names are checked like any others, and the list
        // cannot name itself.
        if (!IsPlainName(name) || name == COMMIT_LIST) continue;
        auto staged = root.Exists(TempNameFor(name));
        // A name without its staged file was renamed before the crash.
        if (staged.Ok() && staged.Value() && root.CommitStaged(name)) committed.push_back(name);
    }
    // The list is deleted only after the renames are durable. A crash during recovery then leaves
    // it in place, and the next start skips the names already done. With "a" and "b" listed and
    // only "b" still staged, just "b" is committed and returned.
    if (root.SyncFolder()) root.Delete(COMMIT_LIST);
    root.SyncFolder();
    return committed;
}

// Looked up on each call rather than stored, so a FileFolder follows a later SetDataFolder.
std::string FileFolder::Path() const {
    std::string root = Files::DataFolder();
    return _relative.empty() ? root : root + "/" + _relative;
}

Result<std::string> FileFolder::PathOf(std::string_view name) const {
    if (!Files::IsPlainName(name)) return BadName(name);
    return Path() + "/" + std::string(name);
}

Result<bool> FileFolder::Exists(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return path.Err();
    struct stat st;
    if (::stat(path.Value().c_str(), &st) == 0) return true;
    // A missing parent folder, or a file where a folder was expected, also means that the file is
    // absent. Other failures, such as denied access, are errors, so callers do not mistake them
    // for a missing file.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    return SystemError("stat", path.Value(), errno);
}

// Takes no stripe: WriteAtomic replaces files by rename, so a descriptor opened here keeps reading
// one whole version, old or new.
Result<std::vector<uint8_t>> FileFolder::ReadAll(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return path.Err();
    int fd = ::open(path.Value().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SystemError("open", path.Value(), errno);
    std::vector<uint8_t> bytes;
    struct stat st;
    // The size is only a hint for the allocation. The loop below reads until end of file, so a
    // file that grows or reports size 0 is still read in full.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(size_t(st.st_size));
    uint8_t buf[16384];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return SystemError("read", path.Value(), err);
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    return bytes;
}

// Bytes are copied unchanged, with no encoding check or newline conversion.
Result<std::string> FileFolder::ReadText(std::string_view name) const {
    auto bytes = ReadAll(name);
    if (!bytes) return bytes.Err();
    return std::string(bytes.Value().begin(), bytes.Value().end());
}

Status FileFolder::WriteAtomic(std::string_view name, std::string_view text) const {
    return WriteAtomic(name,
                       std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Status FileFolder::WriteAtomic(std::string_view name, std::span<const uint8_t> bytes) const {
    if (!Files::IsPlainName(name)) return BadName(name);
    const std::string folder = Path();
    // Held across both stage and commit, because all writers of this name share one temporary and
    // could otherwise rename each other's half-written bytes.
    std::lock_guard lock(StripeFor(folder + "/" + std::string(name)));
    if (Status staged = StageLocked(folder, name, bytes); !staged) return staged;
    if (Status committed = CommitLocked(folder, name); !committed) return committed;
    // If only this step fails, the caller gets an error although the new content is already in
    // place.
    return SyncFolderAt(folder);
}

Status FileFolder::WriteStaged(std::string_view name, std::span<const uint8_t> bytes) const {
    if (!Files::IsPlainName(name)) return BadName(name);
    const std::string folder = Path();
    // The stripe is released on return while the temporary remains. The caller should be the only
    // writer of this name until CommitStaged or DiscardStaged, since WriteAtomic uses the same
    // temporary.
    std::lock_guard lock(StripeFor(folder + "/" + std::string(name)));
    return StageLocked(folder, name, bytes);
}

Status FileFolder::CommitStaged(std::string_view name) const {
    if (!Files::IsPlainName(name)) return BadName(name);
    const std::string folder = Path();
    std::lock_guard lock(StripeFor(folder + "/" + std::string(name)));
    return CommitLocked(folder, name);
}

void FileFolder::DiscardStaged(std::string_view name) const {
    if (!Files::IsPlainName(name)) return;
    std::string folder = Path();
    std::lock_guard lock(StripeFor(folder + "/" + std::string(name)));
    ::unlink((folder + "/" + Files::TempNameFor(name)).c_str());
}

std::vector<Status> FileFolder::CommitStagedSet(const std::vector<std::string>& names) const {
    // Starts as one success per name, in the order of names; the steps below overwrite entries
    // that fail.
    std::vector<Status> results(names.size());
    if (names.empty()) return results;
    // One rename is atomic by itself.
    if (names.size() == 1) {
        if (Status committed = CommitStaged(names[0]); !committed)
            results[0] = committed;
        else
            results[0] = SyncFolder();
        return results;
    }
    std::string list;
    for (const std::string& name : names)
        list += name + "\n";
    // The list is complete on disk before the first rename; the staged files were synced when written.
    if (Status listed = WriteAtomic(Files::COMMIT_LIST, list); !listed) {
        // Nothing has been renamed yet, so dropping all the staged files leaves every target with
        // its old content, and each name reports the same cause.
        for (size_t i = 0; i < names.size(); ++i) {
            DiscardStaged(names[i]);
            results[i] = listed;
        }
        return results;
    }
    // A failed rename does not stop the others, and each name gets its own status. A name listed
    // twice fails the second time because its temporary is gone.
    for (size_t i = 0; i < names.size(); ++i)
        results[i] = CommitStaged(names[i]);
    Status synced = SyncFolder();
    // The list goes only once the renames are durable, and its removal is synced before the next set stages
    // files that an old list would otherwise name.
    if (synced) synced = Delete(Files::COMMIT_LIST);
    if (synced) synced = SyncFolder();
    // A failed sync or list removal turns successes into errors, while names that failed earlier
    // keep their more specific cause.
    if (!synced)
        for (Status& result : results)
            if (result) result = synced;
    return results;
}

Status FileFolder::SyncFolder() const {
    return SyncFolderAt(Path());
}

Status FileFolder::Delete(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return path.Err();
    std::lock_guard lock(StripeFor(path.Value()));
    // The deletion is not synced here; callers that need it durable follow with SyncFolder, as
    // CommitStagedSet does.
    if (::unlink(path.Value().c_str()) != 0 && errno != ENOENT)
        return SystemError("delete", path.Value(), errno);
    return {};
}

Result<std::string> FileFolder::RenameAside(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return path.Err();
    // Only the original's stripe is held. The new name needs none, because MoveToFreeName fails on
    // a taken name instead of replacing it.
    std::lock_guard lock(StripeFor(path.Value()));
    for (int n = 0; n < MAX_ASIDE_COPIES; ++n) {
        // Tries "save.bad", then "save.bad.1", up to "save.bad.99" for a file named "save".
        std::string asideName = std::string(name) + ".bad" + (n == 0 ? "" : "." + std::to_string(n));
        std::string aside = Path() + "/" + asideName;
        // Only a free name is taken: an older kept copy may be the only good one.
        if (MoveToFreeName(path.Value(), aside)) {
            if (Status synced = SyncFolder(); !synced) return synced.Err();
            return asideName;
        }
        // Only a taken name leads to the next attempt. Anything else, such as a missing source
        // file, would fail the same way every time and is returned at once.
        if (errno == EEXIST) continue;
        return SystemError("rename aside", path.Value(), errno);
    }
    return Fail(fmt::format("rename aside {}: {} copies are kept already", path.Value(), MAX_ASIDE_COPIES));
}

Status FileFolder::AppendLine(std::string_view name, std::string_view line) const {
    if (!Files::IsPlainName(name)) return BadName(name);
    std::string folder = Path();
    std::string path = folder + "/" + std::string(name);
    // Line and newline go out from one buffer, and the stripe keeps appends from other threads
    // from landing between them.
    std::string text = std::string(line) + "\n";
    std::lock_guard lock(StripeFor(path));
    if (Status made = MakeFolders(folder); !made) return made;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return SystemError("open", path, errno);
    if (!WriteFully(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
        int err = errno;
        ::close(fd);
        return SystemError("append", path, err);
    }
    // Unlike WriteAtomic, nothing is synced, so the last lines may be lost in a power failure even
    // after success was returned.
    if (::close(fd) != 0) return SystemError("close", path, errno);
    return {};
}

} // namespace eng
