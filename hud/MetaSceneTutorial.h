#pragma once
/// The scripted tutorial of the decoration scene: the first decoration purchase, the way back to the board,
/// the level reward once, and the reveals of the collection-book, roulette and pass buttons. Each step is
/// done once its flag is set in SimplePrefs; the decoration screen's buttons wait for those flags.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "hud/TutorialProgress.h"
#include "meta/MetaScene.h"

namespace eng {
class Transform;
}
class Main;

/// A new one at every decoration-scene start; checked then, at the end of every purchase sequence and from
/// the level-reward tap. Main thread only.
class MetaSceneTutorial : public IMetaSceneTutorial {
public:
    static constexpr const char* KEY_PREFIX = "meta_scene_tutorial/";
    static constexpr const char* GO_MERGE_TRIGGER = "tutorial_go_merge";

    struct Keys {
        static constexpr const char* FIRST_DECO = "first_deco";
        static constexpr const char* GO_MERGE = "go_merge";
        static constexpr const char* LEVEL_REWARD = "level_reward";
        static constexpr const char* COLLECTION_BOOK = "collection_book";
        static constexpr const char* ROULETTE = "roulette";
        static constexpr const char* PASS = "pass";
    };

    using Step = TutorialStep<MetaSceneTutorial>;
    static const std::vector<Step>& TutorialSequence();
    static const TutorialProgress::KeyNumbers& StepNumbers();
    static const TutorialProgress::KeyNumbers& LevelConditions();

    MetaSceneTutorial();
    ~MetaSceneTutorial() override;

    void Dispose() override;
    /// The step's flag ("meta_scene_tutorial/" + key in SimplePrefs); false while the record is not loaded.
    static bool IsCompleted(std::string_view key);
    static void SetCompleted(std::string_view key);
    std::optional<std::string> GetCurrentTutorialKey() const;
    /// The keys whose level condition is exactly this level, in step order.
    static std::vector<std::string> GetKeysByLevel(uint32_t level);
    static bool IsLevelReached(uint32_t level);

    /// Runs the first pending step, in the decoration scene only; open popups do not postpone it.
    void CheckTutorial() override;
    /// Marks the running step done (with its analytics); changes neither the play state nor checks again.
    void CompleteCurrent();

    void ShowFirstDecoTutorial();
    void GoBoardTutorial();
    void LevelRewardTutorial();
    void UnlockCollectionBook();
    void UnlockRoulette();
    void UnlockPass();

    /// Lets the decoration scene make the tutorial (once per process).
    static void Install();

private:
    eng::Task<> FirstDecoAsync(eng::CancellationToken token);
    /// Pops a hidden bottom-bar button in and marks the step done; a shown one leaves the step pending.
    void RevealButton(eng::Transform* button);

    eng::WeakRef<Main> _main;
    TutorialLifetime _life;
};
