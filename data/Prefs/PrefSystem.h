#pragma once
/// The registry of the save records: creates each once at start, keeps it for the run, writes it when dirty.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Prefs/PrefData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

/// Records come from their files (or start with defaults) in the registry order and are never replaced, so
/// a pointer from Get stays valid for the run. A record made because it had no file starts dirty, so a new
/// player's first save writes the whole set; defaults that replaced a damaged file start clean. A loss of focus writes every dirty record: its bytes are taken
/// on the main thread, a writer thread enciphers them and replaces the file, and the dirty flag is cleared at
/// once. Records are written in parallel; writes of one record never overlap and never go back in time (a
/// write lock and a snapshot number per record). A failed write marks the record dirty again (unless it
/// changed since) so the next save retries. The writer threads are joined when the game quits. Main thread
/// only, except the writers.
class PrefSystem {
public:
    /// The hidden persistent object whose focus callback saves.
    static constexpr const char* RECEIVER_NAME = "[SAVE CALLBACK RECEIVER]";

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
    /// Deletes every record's file; the records in memory stay as they are.
    static void DeleteAll();

    /// Blocks until every write handed over so far has finished (tests, tools).
    static void WaitForWrites();

    /// Raised with the key after each record is loaded.
    static inline eng::Event<std::string> OnDataLoaded;

    /// Tests: runs on the writer thread before each write, with the record's key.
    static void SetWriteHookForTests(std::function<void(const std::string&)> hook);
    /// Tests: joins the writers, destroys the receiver and forgets every record.
    static void ResetForTests();

    /// Saves on focus loss. Lives on the hidden object RECEIVER_NAME in the persistent scene.
    class LifecycleReceiver final : public eng::Component {
    protected:
        void OnApplicationFocus(bool focused) override;
        bool WantsUpdate() const override { return false; }
    };

private:
    static void CreateReceiver();
    static void RetryAfterFailedWrite(uint64_t generation, const std::string& key, uint64_t snapshot);
};
