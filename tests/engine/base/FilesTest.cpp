/*
 * Exercises file access confined to one data folder, on a real temporary directory. Writes go to a
 * hidden temporary beside the target and are then renamed over it, so a reader meets the old
 * content or the new. Staging splits those two steps, and a commit list on disk lets an
 * interrupted set be completed at the next start. The data folder is process-wide state, so each
 * test sets up its own TempDataFolder before it calls Files. Several tests go around Files with
 * raw reads and writes to plant crash leftovers or to see what is really on disk.
 */
#include "engine/base/Files.h"
#include "TempDataFolder.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Bypasses Files, so a path error there cannot hide itself by reading back from the same wrong
// place. A file that cannot be opened yields an empty string.
std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Plants file states that Files itself would not leave behind. It does not create folders and does
// not report errors, so the parent must exist already.
void WriteRaw(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST(Files, RejectsNamesThatAreNotPlain) {
    test::TempDataFolder folder;
    struct Case {
        // A std::string, because one case holds a zero byte in the middle; it is built with an
        // explicit length of 4, as a plain literal would end at that byte.
        std::string name;
        bool ok;
    };
    // A leading dot is fine, but ".." is refused anywhere in the name, even in "a..b", and so is
    // either kind of slash.
    const Case cases[] = {
        {"prefs.json", true},
        {"CurrencyPrefs.dat", true},
        {".hidden", true},
        {"a.b.c", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a..b", false},
        {"../escape", false},
        {"sub/file", false},
        {"/abs", false},
        {"back\\slash", false},
        {std::string("nu\0l", 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Files::IsPlainName(c.name), c.ok);
        // The order matters for the good names: the write creates the file that ReadAll and
        // RenameAside need. Delete then finds it already moved away, which still counts as
        // success.
        EXPECT_EQ(Files::WriteAtomic(c.name, "x").Ok(), c.ok);
        EXPECT_EQ(Files::AppendLine(c.name, "x").Ok(), c.ok);
        // Ok() tells whether the name was accepted; whether the file is there would be in Value().
        EXPECT_EQ(Files::Exists(c.name).Ok(), c.ok);
        EXPECT_EQ(Files::ReadAll(c.name).Ok(), c.ok);
        EXPECT_EQ(Files::RenameAside(c.name).Ok(), c.ok);
        EXPECT_EQ(Files::Delete(c.name).Ok(), c.ok);
        if (!c.ok) {
            EXPECT_NE(Files::WriteAtomic(c.name, "x").ErrorText().find("invalid file name"),
                      std::string::npos);
        }
    }
    // Nothing escaped the data folder.
    EXPECT_FALSE(fs::exists(fs::path(folder.Path()).parent_path() / "escape"));
}

TEST(Files, WriteReadExistsDelete) {
    test::TempDataFolder folder;
    EXPECT_FALSE(Files::Exists("a.txt").Value());
    ASSERT_TRUE(Files::WriteAtomic("a.txt", "hello").Ok());
    EXPECT_TRUE(Files::Exists("a.txt").Value());
    EXPECT_EQ(Files::ReadText("a.txt").Value(), "hello");

    // Zero bytes, 255 and a newline byte show that content is neither cut at a terminator nor
    // translated.
    const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0, 10};
    ASSERT_TRUE(Files::WriteAtomic("a.txt", std::span<const uint8_t>(bytes)).Ok());
    EXPECT_EQ(Files::ReadAll("a.txt").Value(), bytes);
    // An empty file is a valid result and differs from a missing one, for which ReadAll fails.
    ASSERT_TRUE(Files::WriteAtomic("a.txt", "").Ok());
    EXPECT_TRUE(Files::ReadAll("a.txt").Value().empty());

    ASSERT_TRUE(Files::Delete("a.txt").Ok());
    EXPECT_FALSE(Files::Exists("a.txt").Value());
    EXPECT_TRUE(Files::Delete("a.txt").Ok()) << "deleting a missing file is not an error";
}

TEST(Files, ErrorsCarryTheSystemMessage) {
    test::TempDataFolder folder;
    auto missing = Files::ReadAll("missing.bin");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.ErrorText().find("No such file or directory"), std::string::npos)
        << missing.ErrorText();
    // The text has to name the file as well as the reason, or a log line would not say which file
    // failed.
    EXPECT_NE(missing.ErrorText().find("missing.bin"), std::string::npos);

    auto aside = Files::RenameAside("missing.bin");
    ASSERT_FALSE(aside.Ok());
    EXPECT_NE(aside.ErrorText().find("No such file or directory"), std::string::npos);

    // On Linux a directory can be opened for reading and fails only at the read itself, so this
    // covers an error after a successful open.
    fs::create_directory(fs::path(folder.Path()) / "dir");
    auto isDir = Files::ReadAll("dir");
    ASSERT_FALSE(isDir.Ok());
    EXPECT_NE(isDir.ErrorText().find("Is a directory"), std::string::npos) << isDir.ErrorText();
}

TEST(Files, AtomicReplaceLeavesNoTemporaryAndKeepsOldContentAfterACrash) {
    test::TempDataFolder folder;
    ASSERT_TRUE(Files::WriteAtomic("CurrencyPrefs.dat", "old").Ok());
    // The temporary sits in the same folder as its target, which keeps the rename within one file
    // system and therefore atomic.
    const fs::path temp = fs::path(folder.Path()) / Files::TempNameFor("CurrencyPrefs.dat");
    EXPECT_FALSE(fs::exists(temp)) << "a finished write removes its temporary";
    // The iterator also lists hidden entries, so a count of 1 rules out leftovers under other
    // names too.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);

    // A writer died after writing part of the temporary, before the rename.
    WriteRaw(temp, "new but cut sh");
    EXPECT_EQ(Files::ReadText("CurrencyPrefs.dat").Value(), "old");
    EXPECT_TRUE(Files::Exists("CurrencyPrefs.dat").Value());

    // The next write reuses the leftover and completes.
    ASSERT_TRUE(Files::WriteAtomic("CurrencyPrefs.dat", "new").Ok());
    EXPECT_EQ(Files::ReadText("CurrencyPrefs.dat").Value(), "new");
    EXPECT_FALSE(fs::exists(temp));
}

TEST(Files, StartUpRemovesOnlyTheTemporariesACrashLeft) {
    test::TempDataFolder folder;
    const fs::path root = folder.Path();
    // WriteRaw cannot create the sub-folder, so it has to exist first.
    fs::create_directories(root / "analytics");
    WriteRaw(root / Files::TempNameFor("CurrencyPrefs.dat"), "cut sh");
    WriteRaw(root / "analytics" / Files::TempNameFor("events.json"), "{");
    // Kept: the records themselves, names that only look alike, and a folder of the temporary's form.
    for (const char* name : {"CurrencyPrefs.dat", "notes.tmp", ".hidden", ".tmp"}) WriteRaw(root / name, "x");
    // Its name, .p.dat.tmp, matches the pattern exactly; only its being a directory saves it from
    // removal.
    fs::create_directory(root / Files::TempNameFor("p.dat"));

    std::vector<std::string> removed = Files::RemoveStaleTemporaries();
    // Directory order is unspecified, so the list is sorted before it is compared.
    std::sort(removed.begin(), removed.end());
    // Names are reported relative to the data folder, with the sub-folder in front.
    EXPECT_EQ(removed, (std::vector<std::string>{".CurrencyPrefs.dat.tmp", "analytics/.events.json.tmp"}));
    for (const char* name : {"CurrencyPrefs.dat", "notes.tmp", ".hidden", ".tmp", ".p.dat.tmp"})
        EXPECT_TRUE(fs::exists(root / name)) << name;
}

TEST(Files, ASetCommitLeavesNoListAndACutOffOneIsCompletedAtStart) {
    test::TempDataFolder folder;
    const fs::path root = folder.Path();
    // Default-constructed, it stands for the data folder itself, so its names match those given to
    // the static Files calls.
    FileFolder data;
    // The span only views the text, which outlives the call. A failed ASSERT leaves just this
    // lambda, and the test goes on.
    auto stage = [&](const std::string& name, const std::string& text) {
        ASSERT_TRUE(data.WriteStaged(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))
                        .Ok());
    };
    for (const char* name : {"a.dat", "b.dat", "c.dat"}) ASSERT_TRUE(Files::WriteAtomic(name, "old").Ok());

    // A whole set: every file new, neither the list nor a temporary left.
    for (const char* name : {"a.dat", "b.dat"}) stage(name, "one");
    // One status comes back per name, not one for the whole set.
    for (const Status& result : data.CommitStagedSet({"a.dat", "b.dat"})) EXPECT_TRUE(result.Ok());
    EXPECT_EQ(Files::ReadText("a.dat").Value(), "one");
    EXPECT_EQ(Files::ReadText("b.dat").Value(), "one");
    EXPECT_FALSE(fs::exists(root / std::string(Files::COMMIT_LIST)));
    EXPECT_TRUE(Files::RemoveStaleTemporaries().empty());

    // A crash after the list and the first rename: the start puts the rest in place. A name that is not
    // plain, or whose staged file is gone, is passed over.
    for (const char* name : {"a.dat", "b.dat", "c.dat"}) stage(name, "two");
    // Rebuilds by hand the state after a crash: the list holds one name per line, and a.dat is
    // committed separately on the next line as the rename that still went through.
    ASSERT_TRUE(Files::WriteAtomic(Files::COMMIT_LIST, "a.dat\nb.dat\n../x\n\nc.dat\nd.dat\n").Ok());
    ASSERT_TRUE(data.CommitStaged("a.dat").Ok());
    // a.dat is missing from the result because its staged file was already used up; d.dat was
    // never staged. "../x" and the blank line are not plain names. The rest come back in list
    // order.
    EXPECT_EQ(Files::RecoverInterruptedCommit(), (std::vector<std::string>{"b.dat", "c.dat"}));
    for (const char* name : {"a.dat", "b.dat", "c.dat"}) EXPECT_EQ(Files::ReadText(name).Value(), "two") << name;
    EXPECT_FALSE(fs::exists(root / std::string(Files::COMMIT_LIST)));
    EXPECT_TRUE(Files::RecoverInterruptedCommit().empty()) << "nothing is left to complete";

    // A list that cannot be written: nothing is renamed and the staged files are dropped.
    for (const char* name : {"a.dat", "b.dat"}) stage(name, "three");
    // The list is itself written through a temporary, and a directory of that name keeps it from
    // being opened for writing.
    fs::create_directory(root / Files::TempNameFor(std::string(Files::COMMIT_LIST)));
    for (const Status& result : data.CommitStagedSet({"a.dat", "b.dat"})) EXPECT_FALSE(result.Ok());
    // Still "two" from the recovery above: without a list on disk, a crash halfway through the
    // renames could not be completed later, so none is started.
    EXPECT_EQ(Files::ReadText("a.dat").Value(), "two");
    EXPECT_FALSE(fs::exists(root / Files::TempNameFor("a.dat")));
}

TEST(Files, FailedWriteKeepsTheOldFile) {
    test::TempDataFolder folder;
    ASSERT_TRUE(Files::WriteAtomic("p.dat", "old").Ok());
    // A directory where the temporary must go makes the write fail before anything is replaced.
    fs::create_directory(fs::path(folder.Path()) / Files::TempNameFor("p.dat"));
    auto written = Files::WriteAtomic("p.dat", "new");
    EXPECT_FALSE(written.Ok());
    EXPECT_NE(written.ErrorText().find("Is a directory"), std::string::npos) << written.ErrorText();
    EXPECT_EQ(Files::ReadText("p.dat").Value(), "old");
}

TEST(Files, RenameAsideNeverReplacesAnOlderKeptCopy) {
    test::TempDataFolder folder;
    const fs::path root(folder.Path());
    // The suffix grows with each kept copy: first .bad, then .bad.1, then .bad.2.
    const std::string kept[] = {"BoardPrefs.dat.bad", "BoardPrefs.dat.bad.1", "BoardPrefs.dat.bad.2"};
    for (int i = 0; i < 3; ++i) {
        // Has to be written anew in each round, since the previous rename took the file away.
        ASSERT_TRUE(Files::WriteAtomic("BoardPrefs.dat", "broken " + std::to_string(i)).Ok());
        auto moved = Files::RenameAside("BoardPrefs.dat");
        ASSERT_TRUE(moved.Ok()) << moved.ErrorText();
        EXPECT_EQ(moved.Value(), kept[i]);
        EXPECT_FALSE(Files::Exists("BoardPrefs.dat").Value());
    }
    // Distinct contents show that each copy survived the later renames.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadRaw(root / kept[i]), "broken " + std::to_string(i));
    EXPECT_FALSE(Files::RenameAside("BoardPrefs.dat").Ok()) << "nothing to keep";
}

TEST(Files, StagedFilesReplaceTheirTargetsOnlyWhenCommitted) {
    test::TempDataFolder folder;
    ASSERT_TRUE(Files::WriteAtomic("a.dat", "old a").Ok());
    ASSERT_TRUE(Files::WriteAtomic("b.dat", "old b").Ok());
    // The staged content lives in the temporary on disk, not in this object, so CommitStaged and
    // DiscardStaged find it again by name alone.
    const FileFolder data;
    // Returns a temporary vector that lives until the end of the calling statement, long enough
    // for the write.
    auto bytes = [](std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    ASSERT_TRUE(data.WriteStaged("a.dat", bytes("new a")).Ok());
    ASSERT_TRUE(data.WriteStaged("b.dat", bytes("new b")).Ok());
    EXPECT_EQ(Files::ReadText("a.dat").Value(), "old a");
    ASSERT_TRUE(data.CommitStaged("a.dat").Ok());
    data.DiscardStaged("b.dat");
    // Runs after both the commit and the discard have changed the folder's entries.
    ASSERT_TRUE(data.SyncFolder().Ok());
    EXPECT_EQ(Files::ReadText("a.dat").Value(), "new a");
    EXPECT_EQ(Files::ReadText("b.dat").Value(), "old b");
    // The temporary's name is itself a plain name, since a leading dot is allowed, so Exists
    // accepts it.
    EXPECT_FALSE(Files::Exists(Files::TempNameFor("b.dat")).Value());
    EXPECT_FALSE(data.CommitStaged("b.dat").Ok()) << "a discarded file cannot be committed";
    EXPECT_EQ(Files::ReadText("b.dat").Value(), "old b");
}

TEST(Files, AppendLineCreatesAndAppends) {
    test::TempDataFolder folder;
    ASSERT_TRUE(Files::AppendLine("log.jsonl", "{\"a\":1}").Ok());
    // An empty line still adds its newline, which shows up as the blank line in the result.
    ASSERT_TRUE(Files::AppendLine("log.jsonl", "").Ok());
    ASSERT_TRUE(Files::AppendLine("log.jsonl", "{\"b\":2}").Ok());
    EXPECT_EQ(Files::ReadText("log.jsonl").Value(), "{\"a\":1}\n\n{\"b\":2}\n");
}

TEST(Files, SubFolders) {
    test::TempDataFolder folder;
    struct Case {
        std::string relative;
        bool ok;
        // The form Relative() gives back: a trailing slash is dropped, and the empty path means
        // the data folder. It is compared for accepted paths only.
        std::string normal;
    };
    const Case cases[] = {
        {"analytics", true, "analytics"},
        {"analytics/", true, "analytics"},
        {"a/b/c", true, "a/b/c"},
        {"", true, ""},
        {"/analytics", false, ""},
        {"a//b", false, ""},
        {"a/../b", false, ""},
        {"..", false, ""},
        {"a\\b", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        auto sub = Files::Folder(c.relative);
        ASSERT_EQ(sub.Ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(sub.Value().Relative(), c.normal);
        }
    }

    FileFolder analytics = Files::Folder("analytics/").Value();
    EXPECT_FALSE(analytics.Exists("events.jsonl").Value()) << "a missing sub-folder is just empty";
    // The first append creates the missing sub-folder; asking with Exists did not need it.
    ASSERT_TRUE(analytics.AppendLine("events.jsonl", "one").Ok());
    ASSERT_TRUE(analytics.AppendLine("events.jsonl", "two").Ok());
    // Read by full path, to prove that the lines landed inside the sub-folder.
    EXPECT_EQ(ReadRaw(fs::path(folder.Path()) / "analytics" / "events.jsonl"), "one\ntwo\n");
    EXPECT_FALSE(Files::Exists("events.jsonl").Value());

    FileFolder deep = Files::Folder("x/y").Value();
    // Both levels, x and y, are created by this one write.
    ASSERT_TRUE(deep.WriteAtomic("state.json", "{}").Ok());
    EXPECT_EQ(deep.ReadText("state.json").Value(), "{}");
    EXPECT_EQ(deep.Path(), folder.Path() + "/x/y");
    // File names follow the same rule inside a sub-folder, so "../" cannot climb out of it.
    EXPECT_FALSE(deep.WriteAtomic("../state.json", "{}").Ok());
}

TEST(Files, DataFolderIsCreatedAndDefaultFollowsXdg) {
    test::TempDataFolder folder;
    // Neither level exists yet, so SetDataFolder has to create the parent as well.
    const std::string nested = folder.Path() + "/one/two";
    ASSERT_TRUE(Files::SetDataFolder(nested).Ok());
    EXPECT_EQ(Files::DataFolder(), nested);
    EXPECT_TRUE(fs::is_directory(nested));

    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may become invalid once setenv changes the variable.
    // Afterwards oldXdg is tested only for null, which tells an unset variable from an empty one.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/some/where", 1);
    EXPECT_EQ(Files::DefaultDataFolder(), "/some/where/quillhaven");
    // Only an absolute path counts; a relative one is ignored, and the default falls back to
    // .local/share under HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(Files::DefaultDataFolder(), std::string(home) + "/.local/share/quillhaven");
    }
    // The environment belongs to the whole process, so later tests would otherwise see the changed
    // value.
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    // A folder that cannot be made reports why.
    WriteRaw(fs::path(folder.Path()) / "plainfile", "x");
    auto bad = Files::SetDataFolder(folder.Path() + "/plainfile/sub");
    EXPECT_FALSE(bad.Ok());
    EXPECT_NE(bad.ErrorText().find("Not a directory"), std::string::npos) << bad.ErrorText();
    // Undoes the earlier switch to the nested folder, as the setting is shared by the whole
    // process.
    Files::SetDataFolder(folder.Path());
}

TEST(Files, ConcurrentWritersOfOneFileNeverLeaveAMix) {
    test::TempDataFolder folder;
    // Threads only count failures here; the check follows once they have all been joined.
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t) {
        writers.emplace_back([t, &failures] {
            // Each thread writes a single letter of its own, from 'a' to 'h', so a file put
            // together from two writers would contain two letters.
            const std::string body(4096, char('a' + t));
            for (int i = 0; i < 20; ++i) {
                if (!Files::WriteAtomic("shared.dat", body).Ok()) ++failures;
                // Appends must not interleave either: each call has to add its 64 letters and the
                // newline as one piece.
                if (!Files::AppendLine("lines.txt", body.substr(0, 64)).Ok()) ++failures;
            }
        });
    }
    for (auto& w : writers)
        w.join();
    EXPECT_EQ(failures.load(), 0);
    std::string content = Files::ReadText("shared.dat").Value();
    ASSERT_EQ(content.size(), 4096u);
    // Which writer finishes last is open, so the first letter decides what the rest must be.
    EXPECT_EQ(content, std::string(4096, content[0]));
    std::string lines = Files::ReadText("lines.txt").Value();
    // 8 threads * 20 rounds * 65 bytes = 10,400; a smaller size would mean a lost append.
    EXPECT_EQ(lines.size(), 8u * 20u * 65u);
    // Lines have equal length, so steps of 65 land on each line start, and a torn line would show
    // as a mixed letter or a misplaced newline.
    for (size_t at = 0; at < lines.size(); at += 65) {
        EXPECT_EQ(lines.substr(at, 64), std::string(64, lines[at]));
        EXPECT_EQ(lines[at + 64], '\n');
    }
}

} // namespace
} // namespace eng
