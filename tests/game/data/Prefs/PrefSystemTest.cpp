/*
 * Checks how records travel between memory and their files: what marks a record dirty, which
 * events take a snapshot of it, and how the write then finishes on another thread. Most tests
 * change a record loaded clean by the fixture, trigger a save, wait for the writes and then look
 * at dirty flags and files. Restart shows what really reached the disk, because the records are
 * read from their files again. To hold a write at a chosen point, a test installs a write hook
 * that blocks on a promise; to make one fail, it puts a folder where a file has to go.
 */
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/DLCPrefs.h"
#include "data/Prefs/PrefEncrypt.h"
#include "data/Prefs/PrefIO.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/base/Files.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "tests/game/data/Prefs/PrefsTestSupport.h"

namespace {

/// A record class the registry does not list.
class UnlistedPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "UnlistedPrefs";
    UnlistedPrefs() : PrefData(KEY) {}
};

// All three conditions must hold, so a root that merely shares the receiver's name is not counted.
int CountReceivers(eng::Engine& engine) {
    int count = 0;
    engine.ForEachRoot([&](eng::GameObject* root) {
        if (root->GetName() == PrefSystem::RECEIVER_NAME && root->IsHidden() &&
            root->GetComponent<PrefSystem::LifecycleReceiver>())
            ++count;
    });
    return count;
}

/// Polls until the condition holds (at most five seconds).
bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 5000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look after the final sleep, so a condition that came true during that sleep still
    // counts.
    return condition();
}

using PrefSystemTest = PrefsTest;

TEST_F(PrefSystemTest, FirstStartWritesEveryNewRecordOnceAndARestartWritesNothing) {
    // The fixture has deleted the files, so this restart finds an empty folder and every record
    // starts as a new player's.
    Restart();
    for (const std::string& key : PrefSystem::PrefKeys()) {
        SCOPED_TRACE(key);
        PrefData* record = PrefSystem::Find(key);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Key(), key);
        EXPECT_TRUE(PrefSystem::IsDirty(key)) << "a new player's record is saved at the first save";
    }
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 500);
    LoseFocusAndWait();
    for (const std::string& key : PrefSystem::PrefKeys()) {
        EXPECT_TRUE(Exists(FileOf(key))) << key;
        EXPECT_FALSE(PrefSystem::IsDirty(key)) << key;
    }

    Restart();
    for (const std::string& key : PrefSystem::PrefKeys()) {
        EXPECT_FALSE(PrefSystem::IsDirty(key)) << key;
        // With the file gone, a needless write at the next save would show up as a file that
        // exists again.
        std::filesystem::remove(FileOf(key));
    }
    LoseFocusAndWait();
    for (const std::string& key : PrefSystem::PrefKeys())
        EXPECT_FALSE(Exists(FileOf(key))) << key << ": read back unchanged, so not written again";
    EXPECT_TRUE(h->Logs().Errors().empty());
}

// Callers may keep the pointer across a save: saving reads from the object and neither replaces it
// nor reloads its values.
TEST_F(PrefSystemTest, GetReturnsTheSameObjectForTheWholeRun) {
    CurrencyPrefs* first = Prefs::Get<CurrencyPrefs>();
    first->Gold().SetValue(777);
    LoseFocusAndWait();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>(), first);
    EXPECT_EQ(first->Gold().Value(), 777);
}

TEST_F(PrefSystemTest, FocusLossWritesOnlyDirtyRecordsAndClearsTheirFlags) {
    // 501 differs from the default of 500; writing 500 again would be no change and would mark
    // nothing.
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(501);
    EXPECT_TRUE(PrefSystem::IsDirty("CurrencyPrefs"));
    LoseFocusAndWait();
    EXPECT_TRUE(Exists(FileOf("CurrencyPrefs")));
    EXPECT_FALSE(Exists(FileOf("DLCPrefs")));
    EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs"));

    // Unchanged since: the next loss of focus writes nothing.
    std::filesystem::remove(FileOf("CurrencyPrefs"));
    LoseFocusAndWait();
    EXPECT_FALSE(Exists(FileOf("CurrencyPrefs")));

    // One change in between: written once more.
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(502);
    LoseFocusAndWait();
    EXPECT_TRUE(Exists(FileOf("CurrencyPrefs")));
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 502);
}

// The hook holds the first write on its thread while the main thread changes the record from 600
// to 700. If the writer read the live record instead of a snapshot, the file would hold 700.
TEST_F(PrefSystemTest, SnapshotIsTakenOnTheMainThreadAndWrittenOnAWriterThread) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> writes{0};
    std::thread::id writerThread;
    PrefSystem::SetWriteHookForTests([&](const std::string& key) {
        if (key != "CurrencyPrefs") return;
        writerThread = std::this_thread::get_id();
        // The old value of the counter decides: the first write of this record sees 0 and waits,
        // later ones see 1 or more and pass straight through.
        if (writes++ == 0) released.wait();
    });

    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    currency->Gold().SetValue(600);
    h->FocusLost();
    // The write is held on its thread; the main thread has cleared the flag and goes on changing the record.
    EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs"));
    currency->Gold().SetValue(700);
    EXPECT_TRUE(PrefSystem::IsDirty("CurrencyPrefs"));
    // The release must come before WaitForWrites, which would otherwise wait for a write that is
    // itself waiting for this promise.
    release.set_value();
    PrefSystem::WaitForWrites();
    EXPECT_NE(writerThread, std::this_thread::get_id());

    // The file holds the snapshot, not the later change.
    std::vector<uint8_t> firstFile = ReadBytes(FileOf("CurrencyPrefs"));
    // The live record is put back to 600 so that serializing it gives the bytes the snapshot
    // should have. The file is decrypted before comparing, since SerializeToBytes gives the plain
    // form.
    currency->Gold().SetValue(600);
    EXPECT_EQ(PrefIO::SerializeToBytes(*currency).Value().size(), PrefEncrypt::Decrypt(firstFile)->size());
    EXPECT_EQ(*PrefEncrypt::Decrypt(firstFile), PrefIO::SerializeToBytes(*currency).Value());

    // The record is dirty again and the next loss of focus writes the later state.
    currency->Gold().SetValue(700);
    // Focus has been away since the first save, so it is given back before the helper takes it
    // again.
    h->FocusGained();
    LoseFocusAndWait();
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 700);
}

TEST_F(PrefSystemTest, AFailedWriteMarksTheRecordDirtyAgainAndTheNextSaveRetries) {
    // A folder in the file's place makes replacing the file fail.
    std::filesystem::create_directories(FileOf("CurrencyPrefs") + "/blocker");
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(900);
    LoseFocusAndWait();
    EXPECT_TRUE(h->Logs().InOrder(
        {"[PrefIO] Serialize Error: ",
         "[PrefSystem] Save(CurrencyPrefs): the write failed; it is retried at the next save."}));
    // Taking the snapshot cleared the flag; the failure report, handled when the helper drains the
    // main-thread queue, sets it again. Without that the change to 900 would stay in memory only.
    EXPECT_TRUE(PrefSystem::IsDirty("CurrencyPrefs"));

    std::filesystem::remove_all(FileOf("CurrencyPrefs"));
    LoseFocusAndWait();
    EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs"));
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 900);
}

// Holds the first write while a second save is requested. If both could run at once, the older
// value 1 might reach the file after the newer 2 and replace it.
TEST_F(PrefSystemTest, SavesAreWrittenOneAfterAnotherInTheOrderTheyWereTaken) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> calls{0};
    PrefSystem::SetWriteHookForTests([&](const std::string& key) {
        // The key is tested first, so writes of other records neither count nor wait.
        if (key == "CurrencyPrefs" && calls++ == 0) released.wait();
    });
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    currency->Gold().SetValue(1);
    h->FocusLost();
    // The second save may be requested only once the first write has reached the hook; otherwise
    // the test would not show two saves overlapping.
    ASSERT_TRUE(WaitFor([&] { return calls >= 1; }));
    h->FocusGained();
    currency->Gold().SetValue(2);
    h->FocusLost();
    // The second save waits for the first, so it cannot be overtaken by it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The sleep gives a second write, if it were wrongly let through, time to reach the hook and
    // raise the count to 2. The file is still absent because the hook runs before the file is put
    // in place.
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(Exists(FileOf("CurrencyPrefs")));
    release.set_value();
    PrefSystem::WaitForWrites();
    EXPECT_EQ(calls.load(), 2);
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 2);
}

// Two saves are taken, of 1 and then of 2. The first fails, but the second snapshot already holds
// newer data, so marking the record dirty for a retry would only cause a needless save.
TEST_F(PrefSystemTest, AFailedWriteIsNotRetriedWhenANewerSnapshotWasTakenSince) {
    const std::string blocker = FileOf("CurrencyPrefs");
    std::filesystem::create_directories(blocker + "/blocker");
    std::promise<void> releaseFirst;
    std::promise<void> releaseSecond;
    std::shared_future<void> first = releaseFirst.get_future().share();
    std::shared_future<void> second = releaseSecond.get_future().share();
    std::atomic<int> calls{0};
    PrefSystem::SetWriteHookForTests([&](const std::string& key) {
        if (key != "CurrencyPrefs") return;
        // Each write waits for its own promise, which lets the test change the folder between the
        // two writes.
        if (calls++ == 0)
            first.wait();
        else
            second.wait();
    });
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    currency->Gold().SetValue(1);
    h->FocusLost();
    ASSERT_TRUE(WaitFor([&] { return calls >= 1; }));
    h->FocusGained();
    currency->Gold().SetValue(2);
    h->FocusLost();
    releaseFirst.set_value(); // fails against the folder in its place
    // Writes run one after another, so the second reaching the hook proves that the first has
    // finished and failed. Removing the folder any earlier could let the first write succeed.
    ASSERT_TRUE(WaitFor([&] { return calls >= 2; }));
    std::filesystem::remove_all(blocker);
    releaseSecond.set_value();
    PrefSystem::WaitForWrites();
    EXPECT_TRUE(h->Logs().Contains("[PrefIO] Serialize Error: "));
    EXPECT_FALSE(h->Logs().Contains("retried at the next save"));
    EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs"));
    // The later success leaves no failure standing, although the first error was logged.
    EXPECT_FALSE(PrefSystem::IsWriteFailing());
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 2);
}

// Each write is slowed by 30 ms and the test does not call WaitForWrites itself. If Quit returned
// without waiting, the file would not be there yet.
TEST_F(PrefSystemTest, QuitTakesTheSavePathAndWaitsForTheWriters) {
    PrefSystem::SetWriteHookForTests(
        [](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(4242);
    h->GetRuntime().Quit();
    EXPECT_TRUE(Exists(FileOf("CurrencyPrefs")));
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 4242);
}

// The loss of focus saves 10; the change to 11 and the new flag come afterwards. Quit must
// therefore take another snapshot even though the game is already out of focus.
TEST_F(PrefSystemTest, QuitWithoutFocusStillSavesWhatChangedSinceTheLossOfFocus) {
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(10);
    h->FocusLost();
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(11);
    Prefs::Get<SimplePrefs>()->Set("after_focus_loss", true);
    h->GetRuntime().Quit();
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 11);
    // The fallback passed here is false, so true can only come from the file.
    EXPECT_TRUE(Prefs::Get<SimplePrefs>()->Get<bool>("after_focus_loss", false));
}

TEST_F(PrefSystemTest, AutoSaveWritesTheDirtyRecordsEveryIntervalOfGameTime) {
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(321);
    h->Advance(PrefSystem::AutoSaveInterval * 0.5);
    PrefSystem::WaitForWrites();
    EXPECT_FALSE(Exists(FileOf("CurrencyPrefs"))) << "not before the interval";
    // 0.5 and 0.6 add up to 1.1 intervals, so the first interval ends during this step.
    h->Advance(PrefSystem::AutoSaveInterval * 0.6);
    PrefSystem::WaitForWrites();
    EXPECT_TRUE(Exists(FileOf("CurrencyPrefs")));
    EXPECT_FALSE(Exists(FileOf("SimplePrefs"))) << "only dirty records";
    EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs"));

    // Game time, not the clock: a stopped game saves nothing new; the next interval saves the next change.
    std::filesystem::remove(FileOf("CurrencyPrefs"));
    Prefs::Get<SimplePrefs>()->Set("later", true);
    // This moves only the UTC clock by 60 and no game time, so the auto-save timer stands still.
    h->AdvanceUtc(60);
    PrefSystem::WaitForWrites();
    EXPECT_FALSE(Exists(FileOf("SimplePrefs")));
    // Game time now stands at 2.1 intervals, past the end of the second one.
    h->Advance(PrefSystem::AutoSaveInterval);
    PrefSystem::WaitForWrites();
    EXPECT_TRUE(Exists(FileOf("SimplePrefs")));
    EXPECT_FALSE(Exists(FileOf("CurrencyPrefs"))) << "unchanged since its last save";
}

// A save is all or nothing: when one record cannot be written, the others keep their old files
// too, so the files on disk always belong to the same save. This first save of 1 and true is the
// state that must survive the failures.
TEST_F(PrefSystemTest, ASaveThatCannotWriteOneRecordWritesNoneAndSaysSoOnce) {
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(1);
    Prefs::Get<SimplePrefs>()->Set("flag", true);
    LoseFocusAndWait();
    std::vector<std::string> raised;
    PrefSystem::OnWriteFailed.Add(this, [&](std::string line) { raised.push_back(std::move(line)); });

    // A folder where SimplePrefs' temporary file goes makes that record's write fail.
    const std::string blocker = PathOf(eng::Files::TempNameFor("SimplePrefs.dat"));
    std::filesystem::create_directories(blocker + "/blocker");
    // Every attempt changes both records. Gold goes 100, 101, 102, and the flag goes false, true,
    // false, starting from the saved true, so no attempt is skipped for lack of a change.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Prefs::Get<CurrencyPrefs>()->Gold().SetValue(100 + attempt);
        Prefs::Get<SimplePrefs>()->Set("flag", attempt % 2 != 0);
        LoseFocusAndWait();
        EXPECT_TRUE(PrefSystem::IsDirty("CurrencyPrefs")) << "kept back with the record that failed";
        EXPECT_TRUE(PrefSystem::IsDirty("SimplePrefs"));
    }
    EXPECT_TRUE(PrefSystem::IsWriteFailing());
    ASSERT_EQ(raised.size(), 1u) << "said once, not at every retry";
    EXPECT_TRUE(raised[0].starts_with("[PrefIO] Serialize Error: "));
    EXPECT_EQ(h->Logs().Count("[PrefIO] Serialize Error: "), 1);
    // CurrencyPrefs could have been staged before SimplePrefs failed; its temporary file must not
    // stay behind.
    EXPECT_FALSE(Exists(PathOf(eng::Files::TempNameFor("CurrencyPrefs.dat")))) << "nothing left staged";
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 1) << "the old save, whole";
    PrefSystem::OnWriteFailed.Add(this, [&](std::string line) { raised.push_back(std::move(line)); });

    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(7);
    Prefs::Get<SimplePrefs>()->Set("flag", false);
    // The folder is still in place, so this save fails as well. The next one, with the folder
    // gone, ends the failing state and logs the recovery.
    LoseFocusAndWait();
    std::filesystem::remove_all(blocker);
    LoseFocusAndWait();
    EXPECT_FALSE(PrefSystem::IsWriteFailing());
    EXPECT_TRUE(h->Logs().Contains("[PrefSystem] The records are written again."));
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 7);
    // The fallback is true, so false must have been read from the file.
    EXPECT_FALSE(Prefs::Get<SimplePrefs>()->Get<bool>("flag", true));
}

// The record is saved first and therefore clean, which shows that the dirty flag comes from the
// clearing itself. The cleared defaults reach the file only with a later save.
TEST_F(PrefSystemTest, ClearingARecordSetsItsDefaultsMarksItAndSaysSo) {
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(9999);
    LoseFocusAndWait();
    PrefSystem::ClearPrefData("CurrencyPrefs");
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 500);
    EXPECT_TRUE(PrefSystem::IsDirty("CurrencyPrefs"));
    EXPECT_TRUE(h->Logs().ContainsExact("[PrefSystem] PrefData(CurrencyPrefs) is cleared."));
    // Emptying the log lets the count below cover ClearAllPrefData alone: one line for each
    // registered key.
    h->Logs().Clear();
    PrefSystem::ClearAllPrefData();
    EXPECT_EQ(h->Logs().Count(") is cleared."), int(PrefSystem::PrefKeys().size()));
}

TEST_F(PrefSystemTest, UnknownKeysAndClassesAreLoggedAndChangeNothing) {
    EXPECT_EQ(Prefs::Get<UnlistedPrefs>(), nullptr);
    EXPECT_TRUE(h->Logs().ContainsExact("[PrefSystem] Get<UnlistedPrefs>(): PrefData is not registered."));
    Prefs::Save("Nothing", true);
    EXPECT_TRUE(h->Logs().ContainsExact("[PrefSystem] Save(Nothing): Data is not loaded."));
    Prefs::Load("Nothing");
    EXPECT_TRUE(h->Logs().ContainsExact("[PrefSystem] Load<Nothing>(): Type is not found"));
    h->Logs().Clear();
    // Unlike Get, Save and Load, a change notice for an unknown key passes without a log line,
    // hence the emptied log before it.
    Prefs::OnChanged("Nothing");
    EXPECT_TRUE(h->Logs().Lines().empty());
    EXPECT_FALSE(PrefSystem::IsDirty("Nothing"));
}

// DeleteAll removes files but leaves the objects and their values alone and marks nothing. A clean
// record thus has no file until it changes again or a save is forced.
TEST_F(PrefSystemTest, DeleteAllKeepsTheRecordsAndTheNextSaveWritesOnlyDirtyOnes) {
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(10);
    Prefs::Get<SimplePrefs>()->Set("flag", true);
    LoseFocusAndWait();
    ASSERT_TRUE(Exists(FileOf("CurrencyPrefs")));
    Prefs::DeleteAll();
    EXPECT_FALSE(Exists(FileOf("CurrencyPrefs")));
    EXPECT_FALSE(Exists(FileOf("SimplePrefs")));
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 10);

    Prefs::Get<SimplePrefs>()->Set("flag", false);
    LoseFocusAndWait();
    EXPECT_TRUE(Exists(FileOf("SimplePrefs")));
    EXPECT_FALSE(Exists(FileOf("CurrencyPrefs")));
}

TEST_F(PrefSystemTest, ForcedSaveWritesCleanRecords) {
    // The record is clean after the fixture's set-up, so only the force argument, true, gets it
    // written.
    Prefs::Save("DLCPrefs", true);
    PrefSystem::WaitForWrites();
    EXPECT_TRUE(Exists(FileOf("DLCPrefs")));
}

TEST_F(PrefSystemTest, InitializeTwiceLoadsNothingAndCreatesOneReceiver) {
    Prefs::ResetForTests();
    std::vector<std::string> loaded;
    // The listener is added between the reset and Initialize so that it hears every load.
    // Comparing the whole list checks that each key is reported once, in the registry's order, and
    // that the second call adds none.
    Prefs::RegisterOnDataLoaded(this, [&](std::string key) { loaded.push_back(std::move(key)); });
    Prefs::Initialize();
    Prefs::Initialize();
    EXPECT_EQ(loaded, PrefSystem::PrefKeys());
    EXPECT_EQ(CountReceivers(h->GetEngine()), 1);
    EXPECT_EQ(h->Logs().Count("pref initialize"), 2); // once at set-up, once after the reset
    EXPECT_TRUE(Prefs::IsInitialized());
}

TEST_F(PrefSystemTest, BeforeSaveIsRaisedOnFocusLossBeforeTheRecordsAreWritten) {
    bool dirtyWhenRaised = false;
    // The flag is cleared when the snapshot is taken, so finding it still set here proves that the
    // event comes before the snapshot.
    Prefs::OnBeforeSave.Add(this, [&] { dirtyWhenRaised = PrefSystem::IsDirty("CurrencyPrefs"); });
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(5);
    LoseFocusAndWait();
    EXPECT_TRUE(dirtyWhenRaised);
    EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs"));
}

} // namespace
