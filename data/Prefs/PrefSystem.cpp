#include "data/Prefs/PrefSystem.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "data/Prefs/PrefIO.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefTypes.h"
#include "engine/async/WorkerPool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serial/NrbfWriter.h"

namespace {

/// What a record's writers share: the write lock, the newest snapshot written, and whether the file found
/// at load was unreadable and must be kept aside before it is first replaced.
struct WriteLane {
    std::mutex mutex;
    uint64_t lastWritten = 0;
    bool keepDamagedAside = false;
};

struct Slot {
    std::unique_ptr<PrefData> data;
    const PrefType* type = nullptr;
    bool dirty = false;
    /// Number of the newest snapshot taken.
    uint64_t lastSnapshot = 0;
    std::shared_ptr<WriteLane> lane = std::make_shared<WriteLane>();
};

struct State {
    bool initialized = false;
    std::unordered_map<std::string, Slot> slots;
    eng::WeakRef<eng::GameObject> receiver;
    eng::Engine* quitEngine = nullptr;
    std::function<void(const std::string&)> writeHook;
};

/// Writes run on a few long-lived threads: starting a thread for each record would cost the main thread more
/// than the snapshots themselves. The write lock and the snapshot number keep each record's writes in order.
constexpr int WRITER_THREADS = 8;

State g_state;
/// Failed-write reports carry it, so a report from before ResetForTests is ignored.
uint64_t g_generation = 1;
/// Declared after the state so it is destroyed (joining its threads) first.
std::unique_ptr<eng::WorkerPool> g_writers;

eng::WorkerPool& Writers() {
    if (!g_writers) g_writers = std::make_unique<eng::WorkerPool>(WRITER_THREADS);
    return *g_writers;
}

/// Finishes every write handed over and joins the writer threads; a later save starts new ones.
void JoinWriters() {
    if (!g_writers) return;
    g_writers->Shutdown();
    g_writers.reset();
}

} // namespace

const std::vector<std::string>& PrefSystem::PrefKeys() {
    static const std::vector<std::string> keys = {
        "PlayPrefs",        "CurrencyPrefs",   "BoardPrefs",          "OrderPrefs",
        "ItemStoragePrefs", "InventoryPrefs",  "MetaPrefs",           "DLCPrefs",
        "ActionLogPrefs",   "IAPPrefs",        "PassPrefs",           "CustomerQuestPrefs",
        "DailyGiftPrefs",   "DailyQuestPrefs", "MiniBoardEventPrefs", "SimplePrefs"};
    return keys;
}

void PrefSystem::Initialize() {
    if (g_state.initialized) return;
    PrefIO::Initialize();
    g_state.initialized = true;
    LoadAll();
    Writers();
    CreateReceiver();
}

void PrefSystem::CreateReceiver() {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) {
        eng::Log::Warning(
            "[PrefSystem] no engine is running: records are written only when saved explicitly");
        return;
    }
    eng::GameObject* object = eng::GameObject::CreateIn(engine->PersistentScene(), RECEIVER_NAME);
    if (!object) return;
    object->SetHidden(true);
    object->AddComponent<LifecycleReceiver>();
    g_state.receiver = object;
    // The quit path saves like a loss of focus; the files must be complete before the process ends.
    engine->Quitting().Add(&g_state, [] { JoinWriters(); });
    g_state.quitEngine = engine;
}

void PrefSystem::LoadAll() {
    for (const std::string& key : PrefKeys())
        Load(key);
}

void PrefSystem::Load(const std::string& key) {
    if (g_state.slots.count(key)) return;
    const PrefType* type = FindPrefType(key);
    if (!type) {
        eng::Log::Error("[PrefSystem] Load<" + key + ">(): Type is not found");
        return;
    }
    PrefIO::Loaded<PrefData> loaded = type->load();
    Slot slot;
    slot.data = std::move(loaded.record);
    slot.type = type;
    // A new player's record is written at the first save, so the save folder always holds the whole set;
    // defaults that replaced a damaged file wait for a change, leaving that file untouched until then.
    slot.dirty = loaded.created;
    slot.lane->keepDamagedAside = loaded.damaged;
    g_state.slots.emplace(key, std::move(slot));
    OnDataLoaded.Raise(key);
}

PrefData* PrefSystem::Find(std::string_view key) {
    const std::string name(key);
    auto it = g_state.slots.find(name);
    if (it == g_state.slots.end() && g_state.initialized) {
        LoadAll();
        it = g_state.slots.find(name);
    }
    if (it == g_state.slots.end()) {
        eng::Log::Error("[PrefSystem] Get<" + name + ">(): PrefData is not registered.");
        return nullptr;
    }
    return it->second.data.get();
}

void PrefSystem::OnChanged(const std::string& key) {
    auto it = g_state.slots.find(key);
    if (it != g_state.slots.end()) it->second.dirty = true;
}

bool PrefSystem::IsDirty(const std::string& key) {
    auto it = g_state.slots.find(key);
    return it != g_state.slots.end() && it->second.dirty;
}

void PrefSystem::SaveAll(bool forceSave) {
    for (const std::string& key : PrefKeys())
        Save(key, forceSave);
}

void PrefSystem::Save(const std::string& key, bool forceSave) {
    auto it = g_state.slots.find(key);
    if (it == g_state.slots.end()) {
        eng::Log::Error("[PrefSystem] Save(" + key + "): Data is not loaded.");
        return;
    }
    Slot& slot = it->second;
    if (!forceSave && !slot.dirty) return;
    slot.data->Flush();
    // The main thread only copies the record into its object graph; the writer makes the bytes from it.
    auto graph = slot.type->graph(*slot.data);
    if (!graph) {
        // Nothing was handed to a writer: the record stays dirty.
        eng::Log::Error("[PrefIO] Serialize Error: " + graph.Error());
        return;
    }
    const uint64_t snapshot = ++slot.lastSnapshot;
    slot.dirty = false;
    Writers().Run([lane = slot.lane, key, snapshot,
                   graph = std::make_shared<eng::NrbfGraph>(std::move(graph).Value()),
                   hook = g_state.writeHook, generation = g_generation] {
        if (hook) hook(key);
        std::lock_guard lock(lane->mutex);
        // A newer snapshot of this record was written meanwhile: these bytes are out of date.
        if (snapshot <= lane->lastWritten) return;
        auto plain = eng::NrbfWriter::Write(*graph);
        if (!plain) {
            eng::Log::Error("[PrefIO] Serialize Error: " + plain.Error());
        } else if (PrefIO::WriteFile(key, plain.Value(), lane->keepDamagedAside)) {
            lane->lastWritten = snapshot;
            return;
        }
        eng::MainThreadQueue::Default().Post(
            [generation, key, snapshot] { RetryAfterFailedWrite(generation, key, snapshot); });
    });
}

void PrefSystem::RetryAfterFailedWrite(uint64_t generation, const std::string& key, uint64_t snapshot) {
    if (generation != g_generation) return;
    auto it = g_state.slots.find(key);
    if (it == g_state.slots.end() || it->second.lastSnapshot != snapshot) return;
    it->second.dirty = true;
    eng::Log::Warning("[PrefSystem] Save(" + key + "): the write failed; it is retried at the next save.");
}

void PrefSystem::DeleteAll() {
    for (const std::string& key : PrefKeys()) {
        auto it = g_state.slots.find(key);
        if (it == g_state.slots.end()) {
            PrefIO::DeleteFile(key);
            continue;
        }
        // Waits for a write of this record that is in progress, so the deletion is not undone by it.
        std::lock_guard lock(it->second.lane->mutex);
        PrefIO::DeleteFile(key);
    }
}

void PrefSystem::WaitForWrites() {
    if (g_writers) g_writers->WaitIdle();
}

void PrefSystem::SetWriteHookForTests(std::function<void(const std::string&)> hook) {
    g_state.writeHook = std::move(hook);
}

void PrefSystem::ResetForTests() {
    JoinWriters();
    if (eng::GameObject* receiver = g_state.receiver.Get()) eng::GameObject::DestroyImmediate(receiver);
    if (g_state.quitEngine && eng::Engine::Current() == g_state.quitEngine)
        g_state.quitEngine->Quitting().Remove(&g_state);
    g_state = State{};
    OnDataLoaded.Clear();
    ++g_generation;
}

void PrefSystem::LifecycleReceiver::OnApplicationFocus(bool focused) {
    if (focused) return;
    Prefs::InvokeOnBeforeSave();
    SaveAll(false);
}
