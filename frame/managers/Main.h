#pragma once
/// The game's single service object on the persistent "@Main" object: owns the managers for the life of the
/// process, initialises and clears them in a fixed order, runs routines and raises the UTC day change.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class DataManager;
class LocalizationManager;
class ResourceManager;
class AudioManager;
class IAPManager;
class ScreenManager;
class SceneManagerEx;
class BoardManager;
class ObjectManager;
class ItemManager;
class OrderManager;
class EnergyManager;
class PoolManager;
class UIManager;
class MetaManager;
class CustomerQuestManager;
class GameContentsManager;
class EventManager;
class MainInitializer;

/// Identifies a routine started on Main; the default handle stops nothing.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsValid() const { return id != 0; }
};

/// Every operation is static and main-thread only; the getters return null when there is no live instance.
class Main final : public eng::Component {
public:
    static constexpr const char* OBJECT_NAME = "@Main";
    static constexpr const char* UTC_MIGRATION_KEY = "UTC_MIGRATION_COMPLETE";
    /// Seconds of game time between two looks at the UTC date.
    static constexpr double DAILY_CHECK_INTERVAL = 1.0;

    /// Creates the 18 managers in field order.
    Main();
    ~Main() override;

    /// The instance; runs Initialize first while no live instance exists.
    static Main* Instance();
    /// Creates "@Main" (or reuses the scene object of that name) and initialises everything, once per
    /// process.
    static void Initialize();
    /// Clears every manager: the core ones in field order, then the content ones.
    static void Clear();

    /// Runs a routine on Main, so it keeps running across scene loads until stopped or Main is destroyed.
    static RoutineHandle StartRoutine(eng::Task<> routine);
    static void StopRoutine(RoutineHandle handle);

    /// The boot driver; it sets itself here when it starts.
    static MainInitializer* Loader() { return _loader; }
    static void SetLoader(MainInitializer* loader) { _loader = loader; }

    /// Drops every saved period end once per installation.
    static void ResetDLC();

    static DataManager* Data();
    static LocalizationManager* Locale();
    static ResourceManager* Resource();
    static AudioManager* Audio();
    static IAPManager* IAP();
    static ScreenManager* Screen();
    static SceneManagerEx* Scene();
    static BoardManager* Board();
    static ObjectManager* Object();
    static ItemManager* Item();
    static OrderManager* Order();
    static EnergyManager* Energy();
    static PoolManager* Pool();
    static UIManager* UI();
    static MetaManager* Meta();
    static CustomerQuestManager* CustomerQuest();
    static GameContentsManager* GameContents();
    static EventManager* Event();

    /// Destroys the instance and forgets that Main was initialised, with every event handler (tests).
    static void ResetForTests();

protected:
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    /// Calls f(manager, class name) for the 18 managers in field order.
    template <class F> void ForEachManager(F&& f);
    /// Fills the hooks through which a lower layer reaches a higher one (the popup manager the board's input,
    /// the ledger its popups, analytics the event schedule): Main knows every manager, the layers do not.
    void ConnectLayers();
    RoutineHandle Run(eng::Task<> routine);
    eng::Task<> Watch(eng::Task<> routine, uint64_t id);
    void CancelRoutines();
    void StartDailyCheck();
    eng::Task<> DailyCheck();

    static inline eng::WeakRef<Main> _instance;
    static inline MainInitializer* _loader = nullptr;

    std::unique_ptr<DataManager> _data;
    std::unique_ptr<LocalizationManager> _locale;
    std::unique_ptr<ResourceManager> _resource;
    std::unique_ptr<AudioManager> _audio;
    std::unique_ptr<IAPManager> _iap;
    std::unique_ptr<ScreenManager> _screen;
    std::unique_ptr<SceneManagerEx> _scene;
    std::unique_ptr<BoardManager> _board;
    std::unique_ptr<ObjectManager> _object;
    std::unique_ptr<ItemManager> _item;
    std::unique_ptr<OrderManager> _order;
    std::unique_ptr<EnergyManager> _energy;
    std::unique_ptr<PoolManager> _pool;
    std::unique_ptr<UIManager> _ui;
    std::unique_ptr<MetaManager> _meta;
    std::unique_ptr<CustomerQuestManager> _customerQuest;
    std::unique_ptr<GameContentsManager> _gameContents;
    std::unique_ptr<EventManager> _event;

    static inline bool _initialized = false;
    RoutineHandle _dailyCheckRoutine;
    /// Midnight (UTC ticks) of the date the last daily check saw.
    int64_t _lastCheckDate = 0;

    uint64_t _nextRoutineId = 0;
    std::map<uint64_t, eng::CancellationSource> _routines;
};
