/*
 * Owns the game's managers in one component and gives static access to them. The first getter call
 * creates the service object, keeps it across scene changes and initialises the managers in two
 * passes, CoreManager types before ContentManager types. The constructor has by then wired
 * callbacks between layers that do not include each other. Main also runs coroutines for others:
 * each gets an id and a cancellation source in one map, which every start, stop and finish goes
 * through. One such routine watches for a new UTC day.
 */
#include "frame/managers/Main.h"

#include <type_traits>

#include "board/energy/EnergyManager.h"
#include "board/input/InputController.h"
#include "board/model/BoardManager.h"
#include "board/model/ItemManager.h"
#include "board/orders/CustomerQuestManager.h"
#include "board/orders/OrderManager.h"
#include "board/scene/GameContentsManager.h"
#include "data/BoardItemProperty.h"
#include "data/CharacterDataSO.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "data/MiniBoardScheduleProperty.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "features/IAPManager.h"
#include "frame/assets/ObjectManager.h"
#include "frame/assets/PoolManager.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/FrameRecords.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/ScreenManager.h"
#include "frame/scenes/SceneBase.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Enums.h"
#include "hud/GameSceneTutorial.h"
#include "hud/MetaSceneTutorial.h"
#include "meta/MetaManager.h"
#include "miniboard/purchases/MiniBoardPurchases.h"
#include "miniboard/screens/MiniBoardScreens.h"
#include "ui/UI_LowGold.h"
#include "ui/UIManager.h"
#include "ui/UiServices.h"

Main::Main()
    : _data(std::make_unique<DataManager>()), _locale(std::make_unique<LocalizationManager>()),
      _resource(std::make_unique<ResourceManager>()), _audio(std::make_unique<AudioManager>()),
      _iap(std::make_unique<IAPManager>()), _screen(std::make_unique<ScreenManager>()),
      _scene(std::make_unique<SceneManagerEx>()), _board(std::make_unique<BoardManager>()),
      _object(std::make_unique<ObjectManager>()), _item(std::make_unique<ItemManager>()),
      _order(std::make_unique<OrderManager>()), _energy(std::make_unique<EnergyManager>()),
      _pool(std::make_unique<PoolManager>()), _ui(std::make_unique<UIManager>()),
      _meta(std::make_unique<MetaManager>()), _customerQuest(std::make_unique<CustomerQuestManager>()),
      _gameContents(std::make_unique<GameContentsManager>()), _event(std::make_unique<EventManager>()) {
    // Runs before the instance is published, so the wiring uses the members directly and leaves
    // the static getters to the callbacks, which look the managers up when they are called.
    ConnectLayers();
}

void Main::ConnectLayers() {
    UiServices::setBoardInput = [](bool allow) { InputController::AllowInput = allow; };
    // Without a contents manager or a current schedule row, the event reads "None".
    FrameRecords::currentMiniBoardEvent = [] {
        const GameContentsManager* contents = Main::GameContents();
        const MiniBoardScheduleProperty* row = contents ? contents->CurrentScheduleProperty() : nullptr;
        return row ? Enums::ToString(row->type) : std::string("None");
    };
    SceneBase::syncDisplayedCurrencies = [] {
        if (DataManager* data = Main::Data()) data->PrefSync();
    };
    ResourceManager::ArtNames art;
    // A row marked destroy uses its art name with "_c" added: "box" becomes "box_c". An unknown
    // item gives no name at all, whereas an unknown character below gives an empty one.
    art.boardItem = [](int group, int value) -> std::optional<std::string> {
        const DataManager* data = Main::Data();
        const ItemDataSO* table = data ? data->ItemDataSo() : nullptr;
        const BoardItemProperty* row = table ? table->GetProperty(group, value) : nullptr;
        if (!row) return std::nullopt;
        return row->destroy ? row->resource + "_c" : row->resource;
    };
    art.character = [](int characterId) {
        const DataManager* data = Main::Data();
        const CharacterDataSO* table = data ? data->CharacterDataSo() : nullptr;
        const CharacterProperty* row = table ? table->GetCharacter(characterId) : nullptr;
        return row ? row->resourceAddress : std::string();
    };
    _resource->SetArtNames(std::move(art));
    DataManager::Services ledger;
    ledger.openLowGold = [] {
        if (UIManager* ui = Main::UI()) ui->OpenPopup<UI_LowGold>();
    };
    // The level-up event lists the tutorial steps that the new level unlocks.
    ledger.boardTutorialKeys = [](uint32_t level) { return GameSceneTutorial::GetKeysByLevel(level); };
    ledger.metaTutorialKeys = [](uint32_t level) { return MetaSceneTutorial::GetKeysByLevel(level); };
    _data->SetServices(std::move(ledger));
    // Both registrations happen during construction, so they are in place before any manager is
    // initialised.
    MiniBoardScreens::Install(*_gameContents);
    MiniBoardPurchases::Register(_iap->Dispatcher());
}

Main::~Main() {
    CancelRoutines();
}

// The order here is the order of initialising and clearing within each pass. The callable is
// generic, so it sees each manager's concrete type and can choose by base class at compile time. A
// new manager has to be listed here to take part.
template <class F> void Main::ForEachManager(F&& f) {
    f(*_data, "DataManager");
    f(*_locale, "LocalizationManager");
    f(*_resource, "ResourceManager");
    f(*_audio, "AudioManager");
    f(*_iap, "IAPManager");
    f(*_screen, "ScreenManager");
    f(*_scene, "SceneManagerEx");
    f(*_board, "BoardManager");
    f(*_object, "ObjectManager");
    f(*_item, "ItemManager");
    f(*_order, "OrderManager");
    f(*_energy, "EnergyManager");
    f(*_pool, "PoolManager");
    f(*_ui, "UIManager");
    f(*_meta, "MetaManager");
    f(*_customerQuest, "CustomerQuestManager");
    f(*_gameContents, "GameContentsManager");
    f(*_event, "EventManager");
}

// Creates the service object on first use. Once that object has been destroyed, the initialised
// flag is still set, so this returns null and does not build a second one; callers must expect
// that, above all during shutdown.
Main* Main::Instance() {
    if (!_instance.IsAlive()) Initialize();
    return _instance.Get();
}

void Main::Initialize() {
    if (_instance.IsAlive() || _initialized) return;
    // Set before anything is created, so a nested call during the setup returns at the check
    // above. It also means that a failed creation is not tried again.
    _initialized = true;

    eng::GameObject* object = eng::GameObject::Find(OBJECT_NAME);
    if (!object) {
        eng::Scene* scene = eng::SceneManager::GetActiveScene();
        object = scene ? eng::GameObject::Create(OBJECT_NAME)
                       : eng::GameObject::CreateIn(eng::SceneManager::PersistentScene(), OBJECT_NAME);
        if (!object) {
            eng::Log::Error("[Main] could not create the service object");
            return;
        }
    }
    // An "@Main" placed in a scene without the component still gets one, so the getters are never dead.
    Main* main = object->GetOrAddComponent<Main>();
    eng::GameObject::DontDestroyOnLoad(object);
    // Published before the managers start, because some need it while initialising:
    // LocalizationManager starts its loading through StartRoutine, which would otherwise find no
    // instance and leave the routine without an owner.
    _instance = main;

    // First pass: CoreManager types only, so that the content managers of the second pass start
    // with every core manager's Initialize already called. Work that a core manager spreads over
    // frames, such as loading the string tables, may still be running then.
    main->ForEachManager([](auto& manager, std::string_view name) {
        if constexpr (std::is_base_of_v<CoreManager, std::decay_t<decltype(manager)>>) {
            manager.Initialize();
            eng::Log::InfoF("{} is initialized", name);
        }
    });
    main->ForEachManager([](auto& manager, std::string_view) {
        if constexpr (std::is_base_of_v<ContentManager, std::decay_t<decltype(manager)>>)
            manager.Initialize();
    });
    eng::Time::SetTargetFrameRate(60);
    Haptic::Initialize();
    ResetDLC();
    main->StartDailyCheck();
}

// Clears in the same two passes as the initialisation. It goes through Instance, so a call before
// first use creates the service object.
void Main::Clear() {
    Main* main = Instance();
    if (!main) return;
    main->ForEachManager([](auto& manager, std::string_view) {
        if constexpr (std::is_base_of_v<CoreManager, std::decay_t<decltype(manager)>>) manager.Clear();
    });
    main->ForEachManager([](auto& manager, std::string_view) {
        if constexpr (std::is_base_of_v<ContentManager, std::decay_t<decltype(manager)>>) manager.Clear();
    });
}

RoutineHandle Main::StartRoutine(eng::Task<> routine) {
    Main* main = Instance();
    if (!main) {
        eng::Log::Warning("[Main] StartRoutine(): no service object; the routine is not owned by anything");
        // The routine still runs, but no cancellation source is kept for it, so the empty handle
        // returned cannot stop it.
        routine.Forget("Main routine");
        return {};
    }
    return main->Run(std::move(routine));
}

void Main::StopRoutine(RoutineHandle handle) {
    // Reads the stored reference instead of calling Instance, so stopping a routine never creates
    // the service object.
    Main* main = _instance.Get();
    if (!main || !handle.IsValid()) return;
    auto it = main->_routines.find(handle.id);
    if (it == main->_routines.end()) return;
    // The source leaves the map before it is cancelled. Cancelling may resume the routine at once,
    // and Watch then erases the same id, which would destroy the source while it is still in use.
    eng::CancellationSource stop = std::move(it->second);
    main->_routines.erase(it);
    stop.Cancel();
}

RoutineHandle Main::Run(eng::Task<> routine) {
    uint64_t id = ++_nextRoutineId;
    // Indexing creates the map entry and its source before the routine starts. A routine that
    // finishes immediately thus finds its entry to erase; were it added afterwards, the entry
    // would stay behind.
    routine.StopOn(_routines[id].Token());
    Watch(std::move(routine), id).Forget("Main routine");
    return {id};
}

// Wraps a routine so that its entry leaves the map however it ends. Cancellation is a normal end
// and stays silent, while other standard exceptions are logged.
eng::Task<> Main::Watch(eng::Task<> routine, uint64_t id) {
    // The component may be destroyed while the routine is waiting, so it is reached through a weak
    // reference afterwards and the erase is skipped if it is gone.
    eng::WeakRef<Main> self(this);
    try {
        co_await std::move(routine);
    } catch (const eng::OperationCanceledException&) {
    } catch (const std::exception& e) {
        eng::Log::Exception("[Main] routine failed", e);
    }
    if (Main* main = self.Get()) main->_routines.erase(id);
}

// Runs its clearing once per set of records: the flag is written after the clearing, and later
// starts return at the check.
void Main::ResetDLC() {
    FrameRecords& records = FrameRecords::Current();
    if (records.GetBool(UTC_MIGRATION_KEY, false)) return;
    records.ClearAllLifeCycles();
    records.SetBool(UTC_MIGRATION_KEY, true);
}

void Main::StartDailyCheck() {
    // Today counts as already seen, so starting the game does not itself raise the event; only a
    // later date does.
    _lastCheckDate = eng::Calendar::StartOfDay(eng::UtcClock::NowTicks());
    _dailyCheckRoutine = Run(DailyCheck());
}

// Compares dates and not elapsed time, so the event comes at the first check after UTC midnight,
// up to one interval late. If three days pass between two checks, it is raised once. A clock set
// back raises nothing until the date passes the stored one. The loop has no exit of its own and
// runs until it is cancelled.
eng::Task<> Main::DailyCheck() {
    while (true) {
        co_await eng::Delay(DAILY_CHECK_INTERVAL);
        int64_t today = eng::Calendar::StartOfDay(eng::UtcClock::NowTicks());
        if (today > _lastCheckDate) {
            // Stored before raising, so the new day is already on record while the handlers run.
            _lastCheckDate = today;
            GameEvents::OnDayPassed.Raise();
        }
    }
}

void Main::OnDestroy() {
    CancelRoutines();
}

// The map is moved out first, because a cancelled routine may resume at once and erase its id
// through Watch, which would disturb a loop over the member. Called from both OnDestroy and the
// destructor; the second call finds the map empty.
void Main::CancelRoutines() {
    auto routines = std::move(_routines);
    _routines.clear();
    for (auto& [id, stop] : routines)
        stop.Cancel();
}

// Resetting the reference and the flag lets the next getter build a fresh service object. The
// events are static and outlive the object, so their handlers have to be detached separately.
void Main::ResetForTests() {
    if (Main* main = _instance.Get()) eng::GameObject::DestroyImmediate(main->GetGameObject());
    _instance.Reset();
    _initialized = false;
    _loader = nullptr;
    GameEvents::ClearAll();
}

// Like the getters below, this creates the service object on first use and returns null when there
// is none. Main keeps ownership, so the pointer must not be deleted or kept beyond the life of the
// service object.
DataManager* Main::Data() {
    Main* m = Instance();
    return m ? m->_data.get() : nullptr;
}
LocalizationManager* Main::Locale() {
    Main* m = Instance();
    return m ? m->_locale.get() : nullptr;
}
ResourceManager* Main::Resource() {
    Main* m = Instance();
    return m ? m->_resource.get() : nullptr;
}
AudioManager* Main::Audio() {
    Main* m = Instance();
    return m ? m->_audio.get() : nullptr;
}
IAPManager* Main::IAP() {
    Main* m = Instance();
    return m ? m->_iap.get() : nullptr;
}
ScreenManager* Main::Screen() {
    Main* m = Instance();
    return m ? m->_screen.get() : nullptr;
}
SceneManagerEx* Main::Scene() {
    Main* m = Instance();
    return m ? m->_scene.get() : nullptr;
}
BoardManager* Main::Board() {
    Main* m = Instance();
    return m ? m->_board.get() : nullptr;
}
ObjectManager* Main::Object() {
    Main* m = Instance();
    return m ? m->_object.get() : nullptr;
}
ItemManager* Main::Item() {
    Main* m = Instance();
    return m ? m->_item.get() : nullptr;
}
OrderManager* Main::Order() {
    Main* m = Instance();
    return m ? m->_order.get() : nullptr;
}
EnergyManager* Main::Energy() {
    Main* m = Instance();
    return m ? m->_energy.get() : nullptr;
}
PoolManager* Main::Pool() {
    Main* m = Instance();
    return m ? m->_pool.get() : nullptr;
}
UIManager* Main::UI() {
    Main* m = Instance();
    return m ? m->_ui.get() : nullptr;
}
MetaManager* Main::Meta() {
    Main* m = Instance();
    return m ? m->_meta.get() : nullptr;
}
CustomerQuestManager* Main::CustomerQuest() {
    Main* m = Instance();
    return m ? m->_customerQuest.get() : nullptr;
}
GameContentsManager* Main::GameContents() {
    Main* m = Instance();
    return m ? m->_gameContents.get() : nullptr;
}
EventManager* Main::Event() {
    Main* m = Instance();
    return m ? m->_event.get() : nullptr;
}
