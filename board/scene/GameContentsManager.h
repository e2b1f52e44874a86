#pragma once
/// Keeps the content unlock flags, the energy booster level, the guided steps that introduce the booster and
/// the bubble, and the mini-board event's schedule state.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/MiniBoardEventType.h"
#include "engine/async/Task.h"
#include "engine/base/Math.h"
#include "frame/managers/ContentManager.h"
#include "frame/utilities/TimeSpan.h"

class Cell;
struct FocusTarget;
class ContentGuideHost;
class MiniBoardEventPrefs;
class MiniBoardEventScheduleSO;
class MiniBoardScheduleProperty;
class SimplePrefs;

/// Content flags are bools in SimplePrefs under CONTENTS_PREFIX + key; absent means locked. Main thread only.
class GameContentsManager : public ContentManager {
public:
    static constexpr const char* MINIBOARD_KEY = "mini_board";
    /// The mini-board event opens from this decoration chapter on.
    static constexpr uint32_t MINIBOARD_CHAPTER = 2;
    static constexpr const char* DECORATION_SCENE = "MetaScene";
    static constexpr const char* CONTENTS_PREFIX = "contents_tutorial/";
    static constexpr const char* BUBBLE_TUTORIAL = "tutorial/bubble";
    static constexpr const char* ENERGY_BOOSTER_DOUBLE = "energy_booster_double";
    static constexpr const char* ENERGY_BOOSTER_QUADRUPLE = "energy_booster_quadruple";
    /// The key-value store entry of the booster level.
    static constexpr const char* ENERGY_BOOSTER_PREF = "EnergyBooster";
    static constexpr const char* SCHEDULE_TABLE_PATH = "DataSO/event_schedule_miniboard";
    static constexpr int MIN_BOOSTER_LEVEL = 1;
    static constexpr int MAX_BOOSTER_LEVEL = 3;
    /// The items whose first registration opens the double and the quadruple booster.
    static constexpr int DOUBLE_BOOSTER_GROUP = 300;
    static constexpr int QUADRUPLE_BOOSTER_GROUP = 400;
    static constexpr int BOOSTER_UNLOCK_VALUE = 4;

    GameContentsManager();
    ~GameContentsManager() override;

    /// First call only: takes the records, reads the booster level, loads the schedule table, subscribes.
    bool Initialize() override;
    void Clear() override { ContentManager::Clear(); }

    bool IsUnlockedContents(const std::string& key) const;
    void UnlockContents(const std::string& key, bool value);

    int EnergyBoosterLevel() const { return _energyBoosterLevel; }
    /// Kept within 1 to 3; raises GameEvents::OnEnergyBoosterChanged and saves the key-value store at once.
    void SetEnergyBoosterLevel(int level);
    /// Energy one generator tap costs at a booster level: 2^(level - 1).
    static int64_t EnergyCost(int level);

    /// Registration of an item of this group: opens the double booster with a spotlight on the booster
    /// button once 300_4 is registered, until its tap unlocks it.
    void CheckEnergyDoubleBooster(int group);
    /// Registration of an item of this group: opens the quadruple booster once 400_4 is registered.
    void CheckEnergyQuadrupleBooster(int group);
    /// A bubble copy was made on this cell: the bubble tutorial's first spotlight, until it is done.
    void CheckBubbleTutorial(Cell* cell);
    /// The bubble tutorial's second spotlight, on the free bubble-unlock button; runs on Main.
    void UnlockBubbleTutorial();
    /// The bubble item went away before the tutorial ended: the tutorial ends as done.
    void BubbleRemoved();
    bool IsBubbleTutorialRunning() const { return _bubbleTutorialRunning; }

    /// The board scene's side of the guides; null while no board screen is shown. A change of host ends a
    /// running bubble tutorial (its spotlight and item went with the old screen).
    void SetGuideHost(ContentGuideHost* host);
    /// Opens the booster popup set to a level (the popup writes the level). Default: logs, until the popup
    /// registers itself here.
    void SetOpenEnergyBooster(std::function<void(int level)> open) { _openEnergyBooster = std::move(open); }

    /// The mini-board event's popups that the schedule opens.
    enum class MiniBoardScreen { Board, Banners, DailyGift, Start };
    /// Opens one of the event's popups (as a background popup for Start) and sets its event type; the event
    /// installs it, since its screens stand above the board. Unset: logged, nothing opens.
    void SetMiniBoardScreens(std::function<void(MiniBoardScreen, MiniBoardEventType)> open) {
        _openMiniBoardScreen = std::move(open);
    }
    /// Run on every scene change and UTC day change: from chapter 2 on, the first active schedule row
    /// becomes current; a new occurrence clears the event's flag; in the decoration scene a locked current
    /// event starts afresh, shows its start popup and is unlocked.
    void CheckMiniBoardEvent();
    /// The row found active by the last check while it is still active now; null otherwise.
    const MiniBoardScheduleProperty* CurrentScheduleProperty() const;
    void SetCurrentScheduleProperty(const MiniBoardScheduleProperty* row) { _currentScheduleProperty = row; }
    /// The running schedule row's event type; None without one or once its period is over.
    MiniBoardEventType CurrentEventType() const;
    /// An event is running now and its content flag ("mini_board/" + type in lower case) is set.
    bool IsCurrentUnlocked() const;
    static std::string MiniBoardContentKey(MiniBoardEventType type);
    /// From now to 23:59:59 UTC of the type's close date (negative once closed; zero without a row).
    TimeSpan MiniBoardRemainTime(MiniBoardEventType type) const;
    void OpenMiniBoard(MiniBoardEventType type);
    void OpenMiniBoardBanners(MiniBoardEventType type);
    void OpenMiniBoardDailyGift(MiniBoardEventType type);
    MiniBoardEventPrefs* MiniBoardPrefs() const { return _miniBoardPrefs; }
    /// The current scene is the decoration scene.
    static bool IsDecorationScene();
    const MiniBoardEventScheduleSO* MiniBoardScheduleSo() const { return _miniBoardScheduleSo.get(); }

private:
    void RegisterEvents();
    void OpenMiniBoardScreen(MiniBoardScreen screen, MiniBoardEventType type);
    void OpenEnergyBooster(int level);
    /// Ends the bubble tutorial's bookkeeping on any exit: drops the item watch.
    void EndBubbleTutorial();
    eng::Task<> UnlockBubbleTutorialAsync();
    /// A spotlight on a screen point with the guide character's message beside it.
    FocusTarget Spotlight(eng::Vec2 point, float radius, const char* messageKey,
                          eng::Vec2 messageShift) const;
    std::string GeneralText(const char* key) const;
    void StartTutorial(const std::string& key) const;
    void StepComplete(int step, const std::string& key, const std::string& type, bool skipped) const;

    const MiniBoardScheduleProperty* _currentScheduleProperty = nullptr;
    int _energyBoosterLevel = MIN_BOOSTER_LEVEL;
    SimplePrefs* _prefs = nullptr;
    MiniBoardEventPrefs* _miniBoardPrefs = nullptr;
    std::shared_ptr<MiniBoardEventScheduleSO> _miniBoardScheduleSo;

    ContentGuideHost* _host = nullptr;
    std::function<void(int level)> _openEnergyBooster;
    std::function<void(MiniBoardScreen, MiniBoardEventType)> _openMiniBoardScreen;
    bool _bubbleTutorialRunning = false;
};
