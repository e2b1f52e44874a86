#pragma once
/// The framework preference store's facade: starts it once, answers whether it has started, hands out its
/// objects and forwards loads, saves and change marks.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/Preference/PreferenceController.h"
#include "data/Preference/PreferenceSettingSO.h"
#include "engine/core/Event.h"

namespace Halvmark::Preference {

class Prefs {
public:
    /// Starts the store with these settings; a second call only warns.
    static void Initialize(std::shared_ptr<const PreferenceSettingSO> preferenceSetting);
    static bool Initialized();

    template <class T> static std::shared_ptr<T> Get(std::string_view uniqueKey) {
        return PreferenceController::GetPreferenceObject<T>(uniqueKey);
    }
    template <class T>
    static std::shared_ptr<T> Get(const std::string& fileName, std::string_view uniqueKey) {
        return PreferenceController::GetPreferenceObject<T>(fileName, uniqueKey);
    }

    static void MarkForSave(const std::string& fileName) {
        PreferenceController::MarkAsSaveIsRequired(fileName);
    }
    static void Save(const std::string& fileName, bool forceSave) {
        PreferenceController::Save(fileName, forceSave);
    }
    static void SaveAll(bool forceSave) { PreferenceController::SaveAll(forceSave); }
    static void Load(const std::string& fileName) { PreferenceController::Load(fileName); }
    static void LoadAll() { PreferenceController::LoadAll(); }

    /// The handler runs with the file name each time a file has been read; id identifies it for removal.
    static void SubscribeToDataLoaded(const void* id, std::function<void(const std::string&)> onDataLoaded) {
        PreferenceController::OnDataLoaded().Add(id, std::move(onDataLoaded));
    }
    static void UnsubscribeFromDataLoaded(const void* id) { PreferenceController::OnDataLoaded().Remove(id); }

    /// Raised just before the save on a loss of focus.
    static eng::Event<>& OnPreviousSaveAction();
    static void RaiseOnPreviousSaveAction();

    /// Back to not initialised, with the store reset (tests).
    static void ResetForTests();
};

} // namespace Halvmark::Preference
