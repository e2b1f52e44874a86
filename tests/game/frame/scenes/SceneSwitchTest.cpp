// Scene loads and switches of the scene manager, and the play-scene base that waits for its scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "frame/assets/ResourceManager.h"
#include "frame/scenes/SceneBase.h"
#include "tests/game/frame/boot/BootFixture.h"

namespace {

/// A play scene's root that counts its initialisations; the board scene's also reports ready after a delay.
class TestSceneRoot : public SceneBase {
public:
    // Static, so the count spans the roots of all scenes built in a test and outlives them; the
    // fixture's constructor sets it back to 0.
    static inline int initializations = 0;
    // Frames a root waits before it reports ready; a negative value means it does not report at
    // all. Set it before the scene loads, since Initialize copies it into the instance.
    static inline int readyAfterFrames = -1;

    // Counts after the base has accepted the call, so a refused or repeated initialisation leaves
    // the counter as it was.
    bool Initialize() override {
        if (!SceneBase::Initialize()) return false;
        ++initializations;
        _framesLeft = readyAfterFrames;
        return true;
    }

protected:
    // Counts down once per update, reports on the update that finds 0, then rests at -1. With
    // readyAfterFrames at 30 the report comes on the 31st update.
    void Update() override {
        if (_framesLeft < 0) return;
        if (_framesLeft-- == 0) Main::Scene()->SetIsReadyGameScene(true);
    }
    bool WantsUpdate() const override { return true; }

private:
    int _framesLeft = -1;
};

// Names the root after its scene, so a test can find the root by the scene's name.
void BuildPlayScene(eng::Scene& scene) {
    eng::GameObject::Create(scene.Name())->AddComponent<TestSceneRoot>();
}

class SceneSwitchTest : public BootFixture {
protected:
    // The counters are reset and the builders registered before the boot scene loads, because
    // loading needs the builder registered under that name. The boot scene holds just the event
    // system object that a play scene needs before it can initialise.
    SceneSwitchTest() {
        TestSceneRoot::initializations = 0;
        TestSceneRoot::readyAfterFrames = -1;
        for (const char* name : {"SwitchA", "SwitchB", "SideScene"})
            eng::SceneManager::Register(name, BuildPlayScene);
        // A boot scene of its own: the switches keep it loaded, as they keep the game's.
        eng::SceneManager::Register(MainInitializer::BOOT_SCENE,
                                    [](eng::Scene&) { eng::GameObject::Create(SceneBase::EVENT_SYSTEM); });
        EXPECT_TRUE(h->LoadScene(MainInitializer::BOOT_SCENE));
        Main::Instance();
    }
    // Registration goes through static calls and is not tied to the fixture, so the JSON scenes
    // are registered again once the test's own builders have served.
    ~SceneSwitchTest() override { eng::Scenes::RegisterJsonScenes(); }

    /// Runs the switch on Main, as SwitchAsync does.
    void Switch(const std::string& name, std::function<void()> onComplete) {
        // Returns with the switch still under way; the test has to step frames until onComplete
        // has run. An empty onComplete is accepted too.
        Main::StartRoutine(Main::Scene()->SwitchSceneAsync(name, {}, std::move(onComplete)));
    }
    // Gives the names in the manager's index order, which the tests compare as well, so the boot
    // scene has to come first.
    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < eng::SceneManager::SceneCount(); ++i)
            names.push_back(eng::SceneManager::GetSceneAt(i)->Name());
        return names;
    }
};

TEST_F(SceneSwitchTest, LoadingReportsProgressTowardsOneAndActivatesTheScene) {
    std::vector<float> progress;
    eng::Scene* loaded = nullptr;
    bool done = false;
    // The coroutine reads its captures through the closure object, so the lambda is kept in a
    // named local that is still alive when the coroutine resumes.
    auto load = [&]() -> eng::Task<> {
        loaded = co_await Main::Scene()->LoadSceneAsync("SwitchA", [&](float p) { progress.push_back(p); });
        done = true;
    };
    load().Forget("load");
    ASSERT_TRUE(StepUntil([&] { return done; }, 1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(eng::SceneManager::GetActiveScene(), loaded);
    EXPECT_EQ(TestSceneRoot::initializations, 1);
    // At least two reports, so that the loop below has something to compare besides the final 1.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_FLOAT_EQ(progress.back(), 1);
    for (size_t i = 0; i + 1 < progress.size(); ++i) {
        EXPECT_LT(progress[i], 1);
        EXPECT_LE(progress[i], progress[i + 1]);
    }
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0f), 1);
}

TEST_F(SceneSwitchTest, ASwitchClearsLoadsActivatesAndUnloadsTheOtherPlayScenes) {
    int completions = 0;
    Switch("SwitchA", [&] { ++completions; });
    ASSERT_TRUE(StepUntil([&] { return completions == 1; }, 2));
    // Set by hand so that the switch has a flag to clear; its fall to false marks the moment of
    // clearing.
    Main::Scene()->SetIsReadyGameScene(true);
    Switch("SwitchB", [&] { ++completions; });
    // The managers are cleared only after the transition had its 0.2 s.
    h->Step();
    EXPECT_TRUE(Main::Scene()->IsReadyGameScene());
    ASSERT_TRUE(StepUntil([] { return !Main::Scene()->IsReadyGameScene(); }, 1));
    ASSERT_TRUE(StepUntil([&] { return completions == 2; }, 2));
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->Name(), "SwitchB");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"MainInitializer", "SwitchB"}));
    EXPECT_EQ(TestSceneRoot::initializations, 2);
}

TEST_F(SceneSwitchTest, SwitchingToTheSceneThatIsLoadedReplacesItsInstance) {
    Switch("SwitchA", {});
    ASSERT_TRUE(StepUntil([] { return eng::SceneManager::GetSceneByName("SwitchA") != nullptr; }, 2));
    // Both instances carry the same name, so the handle is kept to tell them apart once the first
    // is gone.
    const int first = eng::SceneManager::GetSceneByName("SwitchA")->Handle();
    bool done = false;
    Switch("SwitchA", [&] { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }, 3));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"MainInitializer", "SwitchA"}));
    EXPECT_NE(eng::SceneManager::GetActiveScene()->Handle(), first);
}

TEST_F(SceneSwitchTest, LoadAndReloadReplaceThePlayScenesAndKeepTheBootScene) {
    Main::Scene()->Load("SwitchA");
    // Load is given no completion callback, so the root's initialisation count shows that the new
    // scene is up.
    ASSERT_TRUE(StepUntil([] { return TestSceneRoot::initializations == 1; }, 1));
    Main::Scene()->SetIsReadyGameScene(true);
    Main::Scene()->Load("SwitchB");
    ASSERT_TRUE(StepUntil([] { return TestSceneRoot::initializations == 2; }, 1));
    h->Step(2);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->Name(), "SwitchB");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"MainInitializer", "SwitchB"}));

    const int first = eng::SceneManager::GetActiveScene()->Handle();
    Main::Scene()->Reload();
    ASSERT_TRUE(StepUntil([] { return TestSceneRoot::initializations == 3; }, 1));
    h->Step(2);
    EXPECT_NE(eng::SceneManager::GetActiveScene()->Handle(), first);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"MainInitializer", "SwitchB"}));

    // A request for the boot scene is answered with a log line and leaves the loaded scenes as
    // they were.
    Main::Scene()->Load(MainInitializer::BOOT_SCENE);
    h->Step(2);
    EXPECT_TRUE(Logs().Contains("is loaded once and stays"));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"MainInitializer", "SwitchB"}));
}

TEST_F(SceneSwitchTest, TheBoardScenesCompletionWaitsUntilItReportsReady) {
    eng::SceneManager::Register("GameScene", BuildPlayScene);
    TestSceneRoot::readyAfterFrames = 30;
    bool done = false;
    Switch("GameScene", [&] { done = true; });
    ASSERT_TRUE(StepUntil([] { return eng::SceneManager::GetActiveScene()->Name() == "GameScene"; }, 2));
    // The countdown needs 31 updates, so after these 20 frames the scene is active while the
    // completion must still be held back.
    h->Step(20);
    EXPECT_FALSE(done);
    ASSERT_TRUE(StepUntil([&] { return done; }, 1));
    EXPECT_TRUE(Main::Scene()->IsReadyGameScene());
}

TEST_F(SceneSwitchTest, APlaySceneInitialisesOnceOnlyWhenItsSceneIsActive) {
    // Goes straight to the engine's manager, which loads the scene beside the boot scene without
    // making it active, so its root has to wait.
    auto op = eng::SceneManager::LoadSceneAsync("SideScene", eng::LoadSceneMode::Additive);
    ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }, 1));
    h->Step(5);
    EXPECT_EQ(TestSceneRoot::initializations, 0);
    EXPECT_EQ(Main::Scene()->Current(), nullptr);

    eng::SceneManager::SetActiveScene(op->GetScene());
    h->Step();
    EXPECT_EQ(TestSceneRoot::initializations, 1);
    auto* root = h->Find("SideScene")->GetComponent<TestSceneRoot>();
    EXPECT_EQ(Main::Scene()->Current(), root);
    // The base refuses a second call, and the override returns before it raises the counter.
    EXPECT_FALSE(root->Initialize());
    EXPECT_EQ(TestSceneRoot::initializations, 1);
}

TEST_F(SceneSwitchTest, WithoutAnEventSystemOrItsTemplateTheSceneDoesNotInitialise) {
    // Destroy takes effect at the end of the frame, so a step has to follow before the object can
    // no longer be found.
    eng::GameObject::Destroy(h->Find(SceneBase::EVENT_SYSTEM));
    h->Step();
    ASSERT_EQ(eng::GameObject::Find(SceneBase::EVENT_SYSTEM), nullptr);
    auto op = eng::SceneManager::LoadSceneAsync("SideScene", eng::LoadSceneMode::Additive);
    ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }, 1));
    eng::SceneManager::SetActiveScene(op->GetScene());
    h->Step();
    // The "base" label is not loaded in this test, so the missing event system cannot be made from
    // its template and the root stays uninitialised.
    EXPECT_TRUE(Logs().ContainsExact("[Scene] the EventSystem template failed to load"));
    EXPECT_EQ(TestSceneRoot::initializations, 0);
    EXPECT_EQ(Main::Scene()->Current(), nullptr);
}

TEST_F(SceneSwitchTest, AMissingEventSystemIsMadeFromItsTemplate) {
    eng::GameObject::Destroy(h->Find(SceneBase::EVENT_SYSTEM));
    bool loaded = false;
    auto load = [&]() -> eng::Task<> { loaded = co_await Main::Resource()->LoadLabel("base"); };
    load().Forget("base label");
    ASSERT_TRUE(StepUntil([&] { return loaded; }, 5));
    // Checked before the switch, so that an event system found afterwards must have been made
    // while the scene came up.
    ASSERT_EQ(eng::GameObject::Find(SceneBase::EVENT_SYSTEM), nullptr);
    Switch("SwitchA", {});
    ASSERT_TRUE(StepUntil([] { return TestSceneRoot::initializations == 1; }, 2));
    EXPECT_NE(eng::GameObject::Find(SceneBase::EVENT_SYSTEM), nullptr);
    EXPECT_FALSE(Logs().Contains("template failed to load"));
}

} // namespace
