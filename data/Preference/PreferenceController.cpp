/*
 * Keeps a service per registered preference file and takes it through registration, loading,
 * change marks and saving. Initialize comes first, since the other calls find files by the names
 * it registers. Objects come from a loaded service, and MarkAsSaveIsRequired flags their file.
 * Save then turns the service into bytes on the calling thread and writes them there or on a
 * writer thread. The mark is cleared before the write and comes back if the write fails.
 */
#include "data/Preference/PreferenceController.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "data/Preference/LifecycleReceiver.h"
#include "data/Preference/PreferenceEncrypt.h"
#include "data/Preference/PreferenceIO.h"
#include "data/Preference/PreferenceIOUtility.h"
#include "data/Preference/Prefs.h"
#include "engine/async/BackgroundWriter.h"
#include "engine/async/FrameWaits.h"
#include "engine/async/TaskScheduler.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Halvmark::Preference {

namespace {

/// One registered file: its service, whether it has been read (or cleared), whether it must be saved.
struct FileEntry {
    std::unique_ptr<PreferenceService> service;
    bool loaded = false;
    bool saveRequired = false;
    /// Number of the newest save handed to a writer; a failed write marks the file again only if no newer
    /// save was handed over since.
    uint64_t lastSave = 0;
};

// The store's state in one struct, so ResetForTests can replace it with a single assignment. It
// has no lock: writer jobs leave it alone and report back through the main thread's queue.
struct ControllerState {
    std::shared_ptr<const PreferenceSettingSO> setting;
    /// Registration order, which loads and saves of every file follow.
    std::vector<std::string> order;
    std::unordered_map<std::string, FileEntry> files;
    std::unordered_map<std::type_index, std::string> typeToFile;
    eng::Event<const std::string&> onDataLoaded;
    eng::WeakRef<eng::GameObject> receiver;
    /// Failed-write reports carry it, so one from before ResetForTests is ignored.
    uint64_t generation = 1;
};

ControllerState& State() {
    static ControllerState state;
    return state;
}

/// Writes of one file run one after another, in the order they were handed over.
eng::BackgroundWriter& Writer() {
    static eng::BackgroundWriter writer;
    return writer;
}

// Null for an unregistered name. The pointer survives later registrations, because an
// unordered_map does not move its elements when it grows, but not a new Initialize or a reset.
FileEntry* Entry(const std::string& fileName) {
    auto it = State().files.find(fileName);
    return it == State().files.end() ? nullptr : &it->second;
}

/// Before the first write over a file that could not be read, the file is kept as "<name>.bad". False when
/// it could not be kept aside: it must not be replaced then.
bool KeepDamagedFileAside(const std::string& fileName) {
    auto exists = eng::Files::Exists(fileName);
    // A file that no longer exists needs no keeping, so the save may go on. If the existence check
    // itself fails, its error is handled like a failed rename.
    if (exists && !exists.Value()) return true;
    auto moved = exists ? eng::Files::RenameAside(fileName) : eng::Result<std::string>(exists.Err());
    if (!moved) {
        eng::Log::Error("[PreferenceController] The unreadable preference file '" + fileName +
                        "' could not be kept aside, so it is not replaced: " + moved.ErrorText());
        return false;
    }
    eng::Log::Warning("[PreferenceController] The unreadable preference file '" + fileName +
                      "' is kept as '" + moved.Value() + "'.");
    return true;
}

} // namespace

void PreferenceController::Initialize(std::shared_ptr<const PreferenceSettingSO> setting) {
    if (!setting) {
        eng::Log::Error("[PreferenceController] No preference settings were given: the defaults are used.");
        setting = std::make_shared<PreferenceSettingSO>();
    }
    ControllerState& s = State();
    s.setting = std::move(setting);
    s.order.clear();
    s.files.clear();
    s.typeToFile.clear();
    const auto& infos = s.setting->PreferenceFileInfos();
    // The key is read here, on the main thread, before any writer thread needs it.
    if (std::any_of(infos.begin(), infos.end(), [](const auto& info) { return info.IsEncrypt; }))
        PreferenceEncryptUtility::KEY();
    InitializeInternal();
    CreateLifecycleReceiver();
}

void PreferenceController::InitializeInternal() {
    ControllerState& s = State();
    for (const PreferenceService::PreferenceFileInfo& info : s.setting->PreferenceFileInfos()) {
        const std::string& name = info.PreferenceFileName;
        if (s.files.count(name)) {
            eng::Log::Warning("Preference file name is duplicated: " + name);
            continue;
        }
        // The name joins the list before the calls below because they walk that list. They run
        // once per registration: with files A and B, the second LoadAll meets A again, where Load
        // returns at once, and reads just B. ClearOnSaves takes precedence over AutoLoad.
        s.order.push_back(name);
        s.files[name].service = std::make_unique<PreferenceService>(info);
        if (s.setting->ClearOnSaves())
            InitClearAllPreferenceService();
        else if (s.setting->AutoLoad())
            LoadAll();
    }
}

void PreferenceController::CreateLifecycleReceiver() {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) {
        eng::Log::Warning("[PreferenceController] No engine is running: preference files are not saved on a "
                          "loss of focus.");
        return;
    }
    eng::GameObject* object = eng::GameObject::CreateIn(eng::SceneManager::PersistentScene(), RECEIVER_NAME);
    if (!object) return;
    object->SetHidden(true);
    auto* receiver = object->AddComponent<LifecycleReceiver>();
    // Every quit saves what changed since the last save, focused or not, and ends only when it is written.
    engine->Quitting().AddOwned(receiver, [] {
        const auto& files = State().files;
        // Raised when at least one file is marked, and ahead of SaveAll, so whatever the handlers
        // change and mark goes into this save.
        if (std::any_of(files.begin(), files.end(),
                        [](const auto& file) { return file.second.saveRequired; }))
            Prefs::RaiseOnPreviousSaveAction();
        SaveAll(false);
        WaitForWrites();
    });
    State().receiver = object;
    ValidateAutoSave(*receiver);
}

void PreferenceController::ValidateAutoSave(LifecycleReceiver& receiver) {
    const float interval = State().setting->AutoSaveInterval();
    if (interval <= 0) return;
    if (!eng::TaskScheduler::Current()) {
        eng::Log::Warning("[PreferenceController] No task scheduler is running: there is no auto-save.");
        return;
    }
    auto routine = AutoSaveRoutine(double(interval));
    // The routine has no exit of its own, so the receiver's life token is what ends it.
    routine.StopOn(receiver.LifeToken());
    routine.Forget("PreferenceController.AutoSaveRoutine");
}

eng::Task<> PreferenceController::AutoSaveRoutine(double delaySeconds) {
    for (;;) {
        // The wait comes first: with an interval of 30 the first save falls about 30 seconds after
        // the start, not at once.
        co_await eng::Delay(delaySeconds);
        SaveAll(false);
    }
}

void PreferenceController::InitClearAllPreferenceService() {
    for (const std::string& name : State().order)
        InitClearPreferenceService(name);
}

void PreferenceController::InitClearPreferenceService(const std::string& fileName) {
    FileEntry* entry = Entry(fileName);
    if (!entry) return;
    entry->service->RebuildList();
    // Counting as loaded keeps Load from reading the stored file over the cleared list and lets
    // Save write it. No mark is set here, so the stored file stays until this one is marked or a
    // save is forced.
    entry->loaded = true;
    eng::Log::Info("[PreferenceController]: Preference file is cleared: " + fileName);
}

void PreferenceController::Load(const std::string& fileName) {
    FileEntry* entry = Entry(fileName);
    if (!entry) {
        eng::Log::Error("Preference file name is not found: " + fileName);
        return;
    }
    if (entry->loaded) return;
    *entry->service = PreferenceIO::Deserialize(entry->service->Info());
    entry->service->RebuildList();
    // Set before the event is raised, so a handler that asks for an object of this file gets the
    // loaded service instead of starting another load.
    entry->loaded = true;
    State().onDataLoaded.Raise(fileName);
}

void PreferenceController::LoadAll() {
    // A copy, since OnDataLoaded handlers run inside Load and could change the registered list
    // during the loop.
    const std::vector<std::string> order = State().order;
    for (const std::string& name : order)
        Load(name);
}

void PreferenceController::Save(const std::string& fileName, bool forceSave) {
    FileEntry* entry = Entry(fileName);
    if (!entry) {
        eng::Log::Error("Preference file name is not found: " + fileName);
        return;
    }
    if (!forceSave && !entry->saveRequired) return;
    // A file never read keeps its stored content.
    if (!entry->loaded) return;
    PreferenceService& service = *entry->service;
    if (service.IsDamaged()) {
        if (!KeepDamagedFileAside(fileName)) return;
        // Dropped once the old file is aside; otherwise the next save would move the newly written
        // file aside too.
        service.SetDamaged(false);
    }
    // Must precede serialising, because a container is stored as its hash and JSON text, not as
    // its live object.
    service.Flush();
    auto bytes = PreferenceIOUtility::SerializeToBytes(service);
    if (!bytes) return;
    // Cleared before the write, not after it: a change made while a writer thread is busy sets the
    // mark again and is not lost. A serialisation failure returns above with the mark untouched.
    entry->saveRequired = false;
    const uint64_t save = ++entry->lastSave;
    PreferenceService::PreferenceFileInfo info = service.Info();
    if (!State().setting->SaveUseThread()) {
        if (!PreferenceIO::WriteBytes(info, *bytes)) MarkAfterFailedWrite(State().generation, fileName, save);
        return;
    }
    // The job owns copies of the bytes, the info and the name, so later changes to the service do
    // not reach it.
    Writer().Write(fileName, [info = std::move(info), bytes = std::move(*bytes), fileName, save,
                              generation = State().generation] {
        if (PreferenceIO::WriteBytes(info, bytes)) return;
        eng::MainThreadQueue::Default().Post(
            [generation, fileName, save] { MarkAfterFailedWrite(generation, fileName, save); });
    });
}

void PreferenceController::MarkAfterFailedWrite(uint64_t generation, const std::string& fileName,
                                                uint64_t save) {
    if (generation != State().generation) return;
    FileEntry* entry = Entry(fileName);
    // Say save 4 fails after save 5 was handed over: lastSave is 5, so the report is dropped, as
    // save 5 carries the newer content and reports for itself.
    if (!entry || entry->lastSave != save) return;
    entry->saveRequired = true;
}

void PreferenceController::SaveAll(bool forceSave) {
    const std::vector<std::string> order = State().order;
    for (const std::string& name : order)
        Save(name, forceSave);
}

// The file need not be loaded yet: Save leaves the mark in place until it is.
void PreferenceController::MarkAsSaveIsRequired(const std::string& fileName) {
    if (FileEntry* entry = Entry(fileName)) entry->saveRequired = true;
}

eng::Event<const std::string&>& PreferenceController::OnDataLoaded() {
    return State().onDataLoaded;
}

void PreferenceController::WaitForWrites() {
    Writer().WaitAll();
}

void PreferenceController::ResetForTests() {
    // After this no write is running, but failure reports may still be queued. Raising the
    // generation below, for example from 1 to 2, makes MarkAfterFailedWrite drop them.
    WaitForWrites();
    ControllerState& s = State();
    if (eng::GameObject* receiver = s.receiver.Get()) eng::GameObject::DestroyImmediate(receiver);
    const uint64_t generation = s.generation;
    s = ControllerState{};
    s.generation = generation + 1;
}

PreferenceService* PreferenceController::LoadedService(const std::string& fileName) {
    FileEntry* entry = Entry(fileName);
    if (!entry) {
        eng::Log::Error("Preference file '" + fileName + "' is not registered.");
        return nullptr;
    }
    if (!entry->loaded) Load(fileName);
    return entry->service.get();
}

const std::string* PreferenceController::FileOfType(std::type_index type) {
    auto it = State().typeToFile.find(type);
    return it == State().typeToFile.end() ? nullptr : &it->second;
}

// Spares later lookups the construction of a T just to ask its file name. The reference stays
// valid as more types are added, until the map is cleared.
const std::string& PreferenceController::RememberFileOfType(std::type_index type, std::string fileName) {
    return State().typeToFile.insert_or_assign(type, std::move(fileName)).first->second;
}

void PreferenceController::LogOtherClass(const std::string& fileName, std::string_view uniqueKey) {
    eng::Log::Error("[PreferenceController] The object of key '" + std::string(uniqueKey) + "' in '" +
                    fileName + "' is of another class than the one asked for.");
}

} // namespace Halvmark::Preference
