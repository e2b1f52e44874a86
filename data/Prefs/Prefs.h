#pragma once
/// How the game reaches its save records: Prefs::Get<CurrencyPrefs>() and the registry's other operations.
#include <functional>
#include <string>

#include "data/Prefs/PrefSystem.h"
#include "engine/core/Event.h"

class Prefs {
public:
    /// Loads every record once (DataManager at start); later calls do nothing.
    static void Initialize();
    static bool IsInitialized() { return _isInitialized; }

    template <class T> static T* Get() { return PrefSystem::Get<T>(); }
    /// The record, or nullptr before the records are loaded (screens built before start-up or by tests).
    template <class T> static T* TryGet() { return _isInitialized ? Get<T>() : nullptr; }
    static void OnChanged(const std::string& key) { PrefSystem::OnChanged(key); }
    static void SaveAll(bool forceSave) { PrefSystem::SaveAll(forceSave); }
    static void Save(const std::string& key, bool forceSave) { PrefSystem::Save(key, forceSave); }
    static void LoadAll() { PrefSystem::LoadAll(); }
    static void Load(const std::string& key) { PrefSystem::Load(key); }
    static void DeleteAll() { PrefSystem::DeleteAll(); }

    /// Raised on focus loss just before the dirty records are written.
    static inline eng::Event<> OnBeforeSave;
    static void InvokeOnBeforeSave() { OnBeforeSave.Raise(); }

    static void RegisterOnDataLoaded(const void* owner, std::function<void(std::string)> callback) {
        PrefSystem::OnDataLoaded.Add(owner, std::move(callback));
    }
    static void UnregisterOnDataLoaded(const void* owner) { PrefSystem::OnDataLoaded.Remove(owner); }

    /// Tests: forgets every record so the next Initialize loads from the current data folder again.
    static void ResetForTests();

private:
    static inline bool _isInitialized = false;
};
