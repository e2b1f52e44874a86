#include "data/Prefs/PrefSystem.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "data/Prefs/PrefIO.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefTypes.h"
#include "engine/async/BackgroundWriter.h"
#include "engine/async/FrameWaits.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/WorkerPool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

struct Slot {
    std::unique_ptr<PrefData> data;
    const PrefType* type = nullptr;
    bool dirty = false;
    /// Number of the newest snapshot taken.
    uint64_t lastSnapshot = 0;
    std::shared_ptr<PrefWriteLane> lane = std::make_shared<PrefWriteLane>();
};

struct State {
    bool initialized = false;
    std::unordered_map<std::string, Slot> slots;
    eng::WeakRef<eng::GameObject> receiver;
    eng::Engine* quitEngine = nullptr;
    std::function<void(const std::string&)> writeHook;
    bool writeFailing = false;
};

/// Staging a save's files runs on a few long-lived threads: a thread for each record would cost the main
/// thread more than the snapshots themselves, and the files' syncs overlap.
constexpr int STAGING_THREADS = 8;
/// Saves are written one after another on the writer's single lane.
constexpr const char* SAVE_LANE = "saves";

State g_state;
/// Write reports carry it, so a report from before ResetForTests is ignored.
uint64_t g_generation = 1;
/// Saves handed to the writer and not yet written.
std::atomic<int> g_savesInFlight{0};
/// Reports of finished saves, handled on the main thread.
std::mutex g_reportsMutex;
std::vector<std::pair<uint64_t, std::vector<PrefSaveBatch::Outcome>>> g_reports;
/// Declared after the state so they are destroyed (joining their threads) first.
std::unique_ptr<eng::WorkerPool> g_stagers;
std::unique_ptr<eng::BackgroundWriter> g_writer;

void StartWriters() {
    if (!g_stagers) g_stagers = std::make_unique<eng::WorkerPool>(STAGING_THREADS);
    if (!g_writer) g_writer = std::make_unique<eng::BackgroundWriter>(true);
}

/// Finishes every save handed over and joins the writer threads; a later save starts new ones.
void JoinWriters() {
    if (g_writer) g_writer->WaitAll();
    g_writer.reset();
    if (g_stagers) g_stagers->Shutdown();
    g_stagers.reset();
}

std::vector<std::pair<uint64_t, std::vector<PrefSaveBatch::Outcome>>> TakeReports() {
    std::lock_guard lock(g_reportsMutex);
    return std::exchange(g_reports, {});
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
    if (ClearOnSaves) ClearAllPrefData();
    StartWriters();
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
    auto* receiver = object->AddComponent<LifecycleReceiver>();
    g_state.receiver = object;
    // Every quit saves what changed since the last save, focused or not, and ends only when it is written.
    engine->Quitting().Add(&g_state, [] {
        // A focused window has just saved through its loss of focus; the event is raised only when
        // something changed since.
        const auto& slots = g_state.slots;
        if (std::any_of(slots.begin(), slots.end(), [](const auto& slot) { return slot.second.dirty; }))
            SaveOnLeaving();
        JoinWriters();
        PrefSystem::WaitForWrites();
    });
    g_state.quitEngine = engine;
    if (AutoSaveInterval <= 0) return;
    if (!eng::TaskScheduler::Current()) {
        eng::Log::Warning("[PrefSystem] no task scheduler is running: there is no auto-save");
        return;
    }
    auto routine = CoAutoSave();
    routine.StopOn(receiver->LifeToken());
    routine.Forget("PrefSystem.CoAutoSave");
}

eng::Task<> PrefSystem::CoAutoSave() {
    for (;;) {
        co_await eng::Delay(AutoSaveInterval);
        // On a slow disk the previous save may still be written: this one follows it rather than queueing
        // behind it, so saves never pile up.
        if (g_savesInFlight > 0) co_await eng::WaitUntil([] { return g_savesInFlight == 0; });
        SaveAll(false);
    }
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
    SaveRecords(PrefKeys(), forceSave);
}

void PrefSystem::Save(const std::string& key, bool forceSave) {
    SaveRecords({key}, forceSave);
}

void PrefSystem::SaveOnLeaving() {
    Prefs::InvokeOnBeforeSave();
    SaveAll(false);
}

void PrefSystem::SaveRecords(const std::vector<std::string>& keys, bool forceSave) {
    auto batch = std::make_shared<PrefSaveBatch>();
    for (const std::string& key : keys) {
        auto it = g_state.slots.find(key);
        if (it == g_state.slots.end()) {
            eng::Log::Error("[PrefSystem] Save(" + key + "): Data is not loaded.");
            continue;
        }
        Slot& slot = it->second;
        if (!forceSave && !slot.dirty) continue;
        slot.data->Flush();
        eng::NrbfGraph graph = slot.lane->TakeGraph();
        if (std::string error = slot.type->snapshot(*slot.data, graph); !error.empty()) {
            // Nothing was handed to the writer: the record stays dirty.
            eng::Log::Error("[PrefIO] Serialize Error: " + error);
            slot.lane->GiveBackGraph(std::move(graph));
            continue;
        }
        slot.dirty = false;
        batch->Add({key, std::move(graph), ++slot.lastSnapshot, slot.lane});
    }
    if (batch->Empty()) return;
    StartWriters();
    ++g_savesInFlight;
    auto write = [batch, hook = g_state.writeHook, generation = g_generation,
                  stagers = SaveUseThread ? g_stagers.get() : nullptr] {
        auto outcomes = batch->Write(stagers, hook);
        {
            std::lock_guard lock(g_reportsMutex);
            g_reports.emplace_back(generation, std::move(outcomes));
        }
        --g_savesInFlight;
        eng::MainThreadQueue::Default().Post([] {
            for (auto& [reportGeneration, reportOutcomes] : TakeReports())
                OnWritten(reportGeneration, reportOutcomes);
        });
    };
    if (SaveUseThread)
        g_writer->Write(SAVE_LANE, std::move(write));
    else
        write();
}

void PrefSystem::OnWritten(uint64_t generation, const std::vector<PrefSaveBatch::Outcome>& outcomes) {
    if (generation != g_generation) return;
    std::string failure;
    std::vector<std::string> retried;
    for (const PrefSaveBatch::Outcome& outcome : outcomes) {
        if (outcome.failure.empty()) continue;
        if (failure.empty()) failure = outcome.failure;
        auto it = g_state.slots.find(outcome.key);
        // Retried at the next save, unless a newer snapshot was handed over meanwhile.
        if (it == g_state.slots.end() || it->second.lastSnapshot != outcome.snapshot) continue;
        it->second.dirty = true;
        retried.push_back(outcome.key);
    }
    if (failure.empty()) {
        if (g_state.writeFailing) eng::Log::Info("[PrefSystem] The records are written again.");
        g_state.writeFailing = false;
        return;
    }
    // Said once until saving works again: the retries of an unwritable folder would flood the log.
    if (g_state.writeFailing) return;
    g_state.writeFailing = true;
    eng::Log::Error(failure);
    for (const std::string& key : retried)
        eng::Log::Warning("[PrefSystem] Save(" + key +
                          "): the write failed; it is retried at the next save.");
    OnWriteFailed.Raise(failure);
}

bool PrefSystem::IsWriteFailing() {
    return g_state.writeFailing;
}

void PrefSystem::ClearAllPrefData() {
    for (const std::string& key : PrefKeys())
        ClearPrefData(key);
}

void PrefSystem::ClearPrefData(const std::string& key) {
    auto it = g_state.slots.find(key);
    if (it == g_state.slots.end()) return;
    it->second.data->Clear();
    it->second.dirty = true;
    eng::Log::Info("[PrefSystem] PrefData(" + key + ") is cleared.");
}

void PrefSystem::DeleteAll() {
    // A save still being written would bring a deleted file back.
    WaitForWrites();
    for (const std::string& key : PrefKeys())
        PrefIO::DeleteFile(key);
}

bool PrefSystem::WritesPending() {
    return g_savesInFlight.load() > 0;
}

void PrefSystem::WaitForWrites() {
    if (g_writer) g_writer->WaitAll();
    for (auto& [generation, outcomes] : TakeReports())
        OnWritten(generation, outcomes);
}

void PrefSystem::SetWriteHookForTests(std::function<void(const std::string&)> hook) {
    g_state.writeHook = std::move(hook);
}

void PrefSystem::ResetForTests() {
    JoinWriters();
    TakeReports();
    if (eng::GameObject* receiver = g_state.receiver.Get()) eng::GameObject::DestroyImmediate(receiver);
    if (g_state.quitEngine && eng::Engine::Current() == g_state.quitEngine)
        g_state.quitEngine->Quitting().Remove(&g_state);
    g_state = State{};
    OnDataLoaded.Clear();
    OnWriteFailed.Clear();
    ++g_generation;
}

void PrefSystem::LifecycleReceiver::OnApplicationFocus(bool focused) {
    if (!focused) SaveOnLeaving();
}
