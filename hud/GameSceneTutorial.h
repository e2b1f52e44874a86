#pragma once
/// The scripted tutorial of the board scene: guided merges and spawns on fixed cells, the first order, the
/// way to the decoration scene and the item information, later the inventory (level 3) and the daily quests
/// (level 6). Each step is done once its flag is set in SimplePrefs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/scene/GameScene.h"
#include "engine/async/Task.h"
#include "engine/base/Math.h"
#include "frame/types/IntPair.h"
#include "hud/BoardGuideHost.h"
#include "hud/TutorialProgress.h"

class Order;
class Main;
class UI_Focus;
class UI_Popup;

/// Made by the board scene once its board is built; checked then, after every step and when the last popup
/// closes after a postponed check. Main thread only.
class GameSceneTutorial : public IGameSceneTutorial {
public:
    static constexpr const char* KEY_PREFIX = "game_scene_tutorial/";
    static constexpr const char* VERSION = "v1.0";

    struct Keys {
        static constexpr const char* FIRST_MERGE = "first_merge";
        static constexpr const char* SECOND_MERGE = "second_merge";
        static constexpr const char* THIRD_MERGE = "third_merge";
        static constexpr const char* FOURTH_SPAWN = "fourth_spawn";
        static constexpr const char* FIFTH_SPAWN = "fifth_spawn";
        static constexpr const char* SIXTH_MERGE = "sixth_merge";
        static constexpr const char* SEVENTH_MERGE = "seventh_merge";
        static constexpr const char* EIGHTH_ORDER = "eighth_ordercomplete";
        static constexpr const char* GO_META = "ninth_gometa";
        static constexpr const char* SHOW_ITEM_COLLECTION = "show_item_collection";
        static constexpr const char* UNLOCK_INVENTORY = "unlock_inventory";
        static constexpr const char* DAILY_QUEST_TUTORIAL = "daily_quest";
    };
    static constexpr const char* SHOW_INVENTORY = "show_inventory";
    static constexpr const char* GO_META_TRIGGER = "tutorial";
    static constexpr const char* DAILY_QUEST_DIALOGUE = "00_00_00";

    using Step = TutorialStep<GameSceneTutorial>;
    static const std::vector<Step>& TutorialSequence();
    static const TutorialProgress::KeyNumbers& StepNumbers();
    static const TutorialProgress::KeyNumbers& LevelConditions();

    GameSceneTutorial();
    ~GameSceneTutorial() override;

    void Dispose() override;
    static bool IsCompleted(std::string_view key);
    void SetCompleted(std::string_view key);
    /// The first step not done whose condition holds; none when every step is done or waits for a level.
    std::optional<std::string> GetCurrentTutorialKey() const;
    static bool IsLevelReached(uint32_t level);
    /// The keys whose level condition is exactly this level.
    static std::vector<std::string> GetKeysByLevel(uint32_t level);

    /// Runs the next step, in the board scene only; postponed while a popup is open.
    void CheckTutorial() override;
    void OnAllPopupClosedCheck();
    void RunTutorialCheck();
    /// Finishes the running step: its flag, its analytics, the board back to Playing and the next check.
    void CompleteCurrent();
    void UnsubscribeEvents();

    void ShowMergeTutorial(IntPair from, IntPair to, const std::string& localeKey);
    void ShowSpawnTutorial(IntPair cell, const std::string& localeKey);
    void ShowOrderCompleteTutorial();
    void ShowGoMetaTutorial();
    void ShowItemCollectionTutorial();
    void ShowItemCollectionMergeTutorial();
    void UnlockInventory();
    void ShowInventoryTutorial(UI_Popup* inventory);
    void ShowDailyQuestTutorial();

    /// Lets the board scene make the tutorial and the inventory button wait for its step (once per process).
    static void Install();

private:
    eng::Task<> RevealInventoryButtonAsync(eng::CancellationToken token);
    eng::Task<> OrderFocusAsync(std::shared_ptr<Order> order, eng::CancellationToken token);
    void SubscribeMerge();
    void SubscribeSpawn();

    BoardGuideHost _guideHost;
    bool _hostInstalled = false;
    eng::WeakRef<Main> _main;
    TutorialLifetime _life;
};
