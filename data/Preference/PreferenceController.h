#pragma once
/// The framework's preference store: the registered preference files, their loading, saving and change
/// marks, the objects kept in them, and the hidden receiver that saves them when the application loses focus.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "data/Preference/IPreferenceObject.h"
#include "data/Preference/PreferenceContainer.h"
#include "data/Preference/PreferenceService.h"
#include "data/Preference/PreferenceSettingSO.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"

namespace Halvmark::Preference {

class PreferenceController {
public:
    /// The component on the hidden persistent object "[SAVE CALLBACK RECEIVER]": saves every marked file
    /// when the application loses focus and carries the auto-save routine.
    class LifecycleReceiver;

    static constexpr const char* RECEIVER_NAME = "[SAVE CALLBACK RECEIVER]";

    /// Registers the settings' files (loading or clearing them as the settings say), creates the receiver
    /// and starts the auto-save routine when the settings give an interval. Null settings count as the
    /// defaults (logged).
    static void Initialize(std::shared_ptr<const PreferenceSettingSO> setting);

    /// The object of class T under this key in the file T's class names (the file a new T names).
    template <class T> static std::shared_ptr<T> GetPreferenceObject(std::string_view uniqueKey) {
        static_assert(std::is_base_of_v<IPreferenceObject, T> && std::is_default_constructible_v<T>);
        const std::type_index type(typeid(T));
        const std::string* fileName = FileOfType(type);
        if (!fileName) fileName = &RememberFileOfType(type, T().AssociatedPreferenceKey());
        return GetPreferenceObject<T>(*fileName, uniqueKey);
    }

    /// The object of class T under this key in the named file, loading the file on first use. A key not seen
    /// before gets a new T in a new container (the file is not marked for saving by that). Null when the file
    /// is not registered, or when the key's container holds an object of another class (both logged).
    template <class T>
    static std::shared_ptr<T> GetPreferenceObject(const std::string& fileName, std::string_view uniqueKey) {
        static_assert(std::is_base_of_v<IPreferenceObject, T> && std::is_default_constructible_v<T>);
        PreferenceService* service = LoadedService(fileName);
        if (!service) return nullptr;
        const int32_t hash = PreferenceContainer::ComputeHash(uniqueKey);
        if (auto container = service->Find(hash)) {
            if (!container->IsRestored()) container->Restore<T>();
            auto object = std::dynamic_pointer_cast<T>(container->Object());
            if (!object) LogOtherClass(fileName, uniqueKey);
            return object;
        }
        auto object = std::make_shared<T>();
        service->Add(PreferenceContainer::Create(hash, object));
        return object;
    }

    static void Load(const std::string& fileName);
    static void LoadAll();
    /// Writes the file when it is marked (or forceSave) and has been loaded; clears its mark, which a failed
    /// write sets again (unless the file was saved again since), so the next save retries.
    static void Save(const std::string& fileName, bool forceSave);
    static void SaveAll(bool forceSave);
    /// Marks a registered file for the next save; unknown names are ignored.
    static void MarkAsSaveIsRequired(const std::string& fileName);
    /// Raised with the file name when a file has been read.
    static eng::Event<const std::string&>& OnDataLoaded();

    /// Blocks until every file write handed to writer threads has finished (quit, tests).
    static void WaitForWrites();
    /// After the writes in flight: forgets the settings and every file, removes the receiver (tests).
    static void ResetForTests();

private:
    static void InitializeInternal();
    static void CreateLifecycleReceiver();
    static void ValidateAutoSave(LifecycleReceiver& receiver);
    static eng::Task<> AutoSaveRoutine(double delaySeconds);
    static void InitClearAllPreferenceService();
    static void InitClearPreferenceService(const std::string& fileName);
    static void MarkAfterFailedWrite(uint64_t generation, const std::string& fileName, uint64_t save);

    /// The file's service, read first if needed; null (logged) for an unregistered name.
    static PreferenceService* LoadedService(const std::string& fileName);
    static const std::string* FileOfType(std::type_index type);
    static const std::string& RememberFileOfType(std::type_index type, std::string fileName);
    static void LogOtherClass(const std::string& fileName, std::string_view uniqueKey);
};

} // namespace Halvmark::Preference
