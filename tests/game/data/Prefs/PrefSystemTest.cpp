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
    return condition();
}

using PrefSystemTest = PrefsTest;

TEST_F(PrefSystemTest, FirstStartWritesEveryNewRecordOnceAndARestartWritesNothing) {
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
        std::filesystem::remove(FileOf(key));
    }
    LoseFocusAndWait();
    for (const std::string& key : PrefSystem::PrefKeys())
        EXPECT_FALSE(Exists(FileOf(key))) << key << ": read back unchanged, so not written again";
    EXPECT_TRUE(h->Logs().Errors().empty());
}

TEST_F(PrefSystemTest, GetReturnsTheSameObjectForTheWholeRun) {
    CurrencyPrefs* first = Prefs::Get<CurrencyPrefs>();
    first->Gold().SetValue(777);
    LoseFocusAndWait();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>(), first);
    EXPECT_EQ(first->Gold().Value(), 777);
}

TEST_F(PrefSystemTest, FocusLossWritesOnlyDirtyRecordsAndClearsTheirFlags) {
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

TEST_F(PrefSystemTest, SnapshotIsTakenOnTheMainThreadAndWrittenOnAWriterThread) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> writes{0};
    std::thread::id writerThread;
    PrefSystem::SetWriteHookForTests([&](const std::string& key) {
        if (key != "CurrencyPrefs") return;
        writerThread = std::this_thread::get_id();
        if (writes++ == 0) released.wait();
    });

    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    currency->Gold().SetValue(600);
    h->FocusLost();
    // The write is held on its thread; the main thread has cleared the flag and goes on changing the record.
    EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs"));
    currency->Gold().SetValue(700);
    EXPECT_TRUE(PrefSystem::IsDirty("CurrencyPrefs"));
    release.set_value();
    PrefSystem::WaitForWrites();
    EXPECT_NE(writerThread, std::this_thread::get_id());

    // The file holds the snapshot, not the later change.
    std::vector<uint8_t> firstFile = ReadBytes(FileOf("CurrencyPrefs"));
    currency->Gold().SetValue(600);
    EXPECT_EQ(PrefIO::SerializeToBytes(*currency).Value().size(), PrefEncrypt::Decrypt(firstFile)->size());
    EXPECT_EQ(*PrefEncrypt::Decrypt(firstFile), PrefIO::SerializeToBytes(*currency).Value());

    // The record is dirty again and the next loss of focus writes the later state.
    currency->Gold().SetValue(700);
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
    EXPECT_TRUE(PrefSystem::IsDirty("CurrencyPrefs"));

    std::filesystem::remove_all(FileOf("CurrencyPrefs"));
    LoseFocusAndWait();
    EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs"));
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 900);
}

TEST_F(PrefSystemTest, AnOlderSnapshotNeverOverwritesANewerOne) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> calls{0};
    PrefSystem::SetWriteHookForTests([&](const std::string& key) {
        if (key == "CurrencyPrefs" && calls++ == 0) released.wait(); // the first write is overtaken
    });
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    currency->Gold().SetValue(1);
    h->FocusLost();
    ASSERT_TRUE(WaitFor([&] { return calls >= 1; }));
    h->FocusGained();
    currency->Gold().SetValue(2);
    h->FocusLost();
    ASSERT_TRUE(WaitFor([&] { return Exists(FileOf("CurrencyPrefs")); }));
    release.set_value();
    PrefSystem::WaitForWrites();
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 2);
}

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
    ASSERT_TRUE(WaitFor([&] { return calls >= 2; }));
    releaseFirst.set_value(); // fails against the folder in its place
    ASSERT_TRUE(WaitFor([&] { return h->Logs().Contains("[PrefIO] Serialize Error: "); }));
    std::filesystem::remove_all(blocker);
    releaseSecond.set_value();
    PrefSystem::WaitForWrites();
    eng::MainThreadQueue::Default().Drain();
    EXPECT_FALSE(h->Logs().Contains("retried at the next save"));
    EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs"));
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 2);
}

TEST_F(PrefSystemTest, QuitTakesTheSavePathAndWaitsForTheWriters) {
    PrefSystem::SetWriteHookForTests(
        [](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(4242);
    h->GetRuntime().Quit();
    EXPECT_TRUE(Exists(FileOf("CurrencyPrefs")));
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 4242);
}

TEST_F(PrefSystemTest, UnknownKeysAndClassesAreLoggedAndChangeNothing) {
    EXPECT_EQ(Prefs::Get<UnlistedPrefs>(), nullptr);
    EXPECT_TRUE(h->Logs().ContainsExact("[PrefSystem] Get<UnlistedPrefs>(): PrefData is not registered."));
    Prefs::Save("Nothing", true);
    EXPECT_TRUE(h->Logs().ContainsExact("[PrefSystem] Save(Nothing): Data is not loaded."));
    Prefs::Load("Nothing");
    EXPECT_TRUE(h->Logs().ContainsExact("[PrefSystem] Load<Nothing>(): Type is not found"));
    h->Logs().Clear();
    Prefs::OnChanged("Nothing");
    EXPECT_TRUE(h->Logs().Lines().empty());
    EXPECT_FALSE(PrefSystem::IsDirty("Nothing"));
}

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
    Prefs::Save("DLCPrefs", true);
    PrefSystem::WaitForWrites();
    EXPECT_TRUE(Exists(FileOf("DLCPrefs")));
}

TEST_F(PrefSystemTest, InitializeTwiceLoadsNothingAndCreatesOneReceiver) {
    Prefs::ResetForTests();
    std::vector<std::string> loaded;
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
    Prefs::OnBeforeSave.Add(this, [&] { dirtyWhenRaised = PrefSystem::IsDirty("CurrencyPrefs"); });
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(5);
    LoseFocusAndWait();
    EXPECT_TRUE(dirtyWhenRaised);
    EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs"));
}

} // namespace
