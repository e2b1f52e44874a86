#pragma once
/// The registry of the save records: creates each once at start, keeps it for the run, writes it when dirty.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Prefs/PrefData.h"
#include "data/Prefs/PrefSaveBatch.h"
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

/// Records come from their files (or start with defaults) in the registry order and are never replaced, so
/// a pointer from Get stays valid for the run. A record made because it had no file starts dirty, so a new
/// player's first save writes the whole set; defaults that replaced a damaged file start clean. A save copies
/// every dirty record's values into an object graph on the main thread in one frame and clears their dirty
/// flags; the writer turns the graphs into bytes, enciphers them and puts the files in place together
/// (PrefSaveBatch), one save after another, so writes never go back in time. The dirty records are saved
/// every AUTO_SAVE_INTERVAL seconds of game time, on a loss of focus and when the game quits (which then
/// waits for the writer). A failed write marks the record dirty again (unless it changed since) so the next
/// save retries; the first failure after working saves is logged and raised as OnWriteFailed. Main thread
/// only, except the writers.
class PrefSystem {
public:
    /// The hidden persistent object whose focus callback saves.
    static constexpr const char* RECEIVER_NAME = "[SAVE CALLBACK RECEIVER]";

    /// Switches fixed by the build. Files are enciphered; saves are written off the main thread; records are
    /// not cleared after loading.
    static constexpr bool UseEncryption = true;
    static constexpr bool SaveUseThread = true;
    static constexpr bool ClearOnSaves = false;
    /// Seconds of game time between two saves of the dirty records: a crash loses at most this much play.
    static constexpr float AutoSaveInterval = 3.0f;

    /// The registry order: loading, saving and deleting walk the records in this order.
    static const std::vector<std::string>& PrefKeys();

    /// Loads every record and creates the receiver object; a second call does nothing.
    static void Initialize();
    static void LoadAll();
    /// Loads one record unless it is already loaded; a key that names no record class is logged.
    static void Load(const std::string& key);

    /// The record of class T (the same object for the whole run), or null with an error log.
    template <class T> static T* Get() { return dynamic_cast<T*>(Find(T::KEY)); }
    /// The record with this key, or null with an error log.
    static PrefData* Find(std::string_view key);

    /// Marks the record dirty; an unknown key is ignored.
    static void OnChanged(const std::string& key);
    static bool IsDirty(const std::string& key);

    static void SaveAll(bool forceSave);
    /// Snapshot now, write on a writer thread; without forceSave only when dirty.
    static void Save(const std::string& key, bool forceSave);
    /// Deletes every record's file (after the writes in flight); the records in memory stay as they are.
    static void DeleteAll();
    /// Sets every loaded record to its defaults and marks it dirty, each with an information log.
    static void ClearAllPrefData();
    static void ClearPrefData(const std::string& key);

    /// True from a failed write until a save is written completely again.
    static bool IsWriteFailing();
    /// Raised on the main thread with the failure's log line when a write fails after saves had worked.
    static inline eng::Event<std::string> OnWriteFailed;

    /// Blocks until every write handed over so far has finished and applies the outcomes (main thread).
    static void WaitForWrites();
    /// True while a save handed over is still being written (polled by callers that must not block).
    static bool WritesPending();

    /// Raised with the key after each record is loaded.
    static inline eng::Event<std::string> OnDataLoaded;

    /// Tests: runs on the writer thread before each write, with the record's key.
    static void SetWriteHookForTests(std::function<void(const std::string&)> hook);
    /// Tests: joins the writers, destroys the receiver and forgets every record.
    static void ResetForTests();

    /// Saves on focus loss and carries the auto-save routine. Lives on the hidden object RECEIVER_NAME in the
    /// persistent scene.
    class LifecycleReceiver final : public eng::Component {
    public:
        /// Cancelled when the receiver goes: the auto-save routine stops then.
        eng::CancellationToken LifeToken() const { return _life.Token(); }

    protected:
        void OnApplicationFocus(bool focused) override;
        void OnDestroy() override { _life.Cancel(); }
        bool WantsUpdate() const override { return false; }

    private:
        eng::CancellationSource _life;
    };

private:
    static void CreateReceiver();
    static eng::Task<> CoAutoSave();
    /// The loss-of-focus save: the before-save event, then every dirty record.
    static void SaveOnLeaving();
    /// Snapshots these records (dirty ones only without forceSave) and hands them to the writer as one save.
    static void SaveRecords(const std::vector<std::string>& keys, bool forceSave);
    static void OnWritten(uint64_t generation, const std::vector<PrefSaveBatch::Outcome>& outcomes);
};
