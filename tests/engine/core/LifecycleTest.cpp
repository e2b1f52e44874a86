/*
 * Checks the order in which the engine calls component hooks, and how objects are woken, disabled,
 * destroyed, reparented and carried across scene loads. Components append their hook names to one
 * shared log, and the tests compare that log with the expected sequence after stepping the engine
 * by hand. Creating objects and switching them on or off runs hooks at once, while start, update,
 * focus and destruction wait for a frame. The tests therefore clear the log just before the step
 * they care about.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {

// Shared by all probes of a test, so that the order across different components shows up; the
// fixture clears it before each test.
std::vector<std::string> g_log;

// Writes "tag.Hook" to the log for the hooks it overrides, the tag telling apart several probes in
// one test.
struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { g_log.push_back(tag + (f ? ".Focus" : ".Unfocus")); }
};

class CoreFixture : public ::testing::Test {
protected:
    // Loads an empty scene and steps until it is active, so that a test starts with a scene to
    // create objects in. The second clear drops anything logged while loading.
    void SetUp() override {
        g_log.clear();
        SceneManager::Register("Empty", [](Scene&) {});
        auto op = SceneManager::LoadSceneAsync("Empty");
        while (!op->IsDone()) engine.Step(1.0 / 60);
        g_log.clear();
    }
    Engine engine;
};

} // namespace

TEST_F(CoreFixture, HooksRunInOrderAcrossFrames) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Probe>("a1");
    a->AddComponent<Probe>("a2");
    // Each component is woken and enabled before the next one is added, all inside AddComponent
    // and without a frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable"}));
    g_log.clear();
    engine.Step(1.0 / 60);
    // The phases run across all components in turn: both starts come before the first update, and
    // both updates before the first late update.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a1.Start", "a2.Start", "a1.Update", "a2.Update", "a1.LateUpdate",
                                               "a2.LateUpdate"}));
}

TEST_F(CoreFixture, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    child->AddComponent<Probe>("c");
    // The child itself is active, but its inactive parent holds back even Awake.
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_log.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // Waking happens once; later switches of the parent give just the disable and enable pair.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(CoreFixture, DisabledBeforeStartStartsOnNextEnable) {
    GameObject* a = GameObject::Create("A");
    auto* p = a->AddComponent<Probe>("a");
    // Disabled before its first frame, the probe has been woken but not started, and the next step
    // must skip its start.
    p->SetEnabled(false);
    engine.Step(1.0 / 60);
    EXPECT_FALSE(p->HasStarted());
    p->SetEnabled(true);
    engine.Step(1.0 / 60);
    EXPECT_TRUE(p->HasStarted());
}

TEST_F(CoreFixture, DestroyIsDeferredAndHandlesGoStale) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    auto* pa = a->AddComponent<Probe>("a");
    auto* pb = b->AddComponent<Probe>("b");
    WeakRef<Probe> ra(pa), rb(pb);
    WeakRef<GameObject> rgo(a);
    engine.Step(1.0 / 60);
    g_log.clear();
    GameObject::Destroy(a);
    // The mark is set at once and reaches the child's component too, although nothing has been
    // freed yet.
    EXPECT_TRUE(a->IsBeingDestroyed());
    EXPECT_TRUE(pb->IsBeingDestroyed());
    EXPECT_TRUE(ra.IsAlive());
    // Between the call and the end of the frame a weak reference is alive but not usable; code
    // that wants to work with the target should ask for usable.
    EXPECT_FALSE(ra.IsUsable());
    GameObject::Destroy(a); // double destroy is harmless
    engine.Step(1.0 / 60);
    EXPECT_FALSE(ra.IsAlive());
    EXPECT_FALSE(rb.IsAlive());
    EXPECT_FALSE(rgo.IsAlive());
    // Destroyed objects still ran this frame's updates, then disable hooks of the subtree, then destroy hooks.
    std::vector<std::string> tail(g_log.end() - 4, g_log.end());
    // Just the last four entries are compared, because the updates of the same frame come before
    // them.
    EXPECT_EQ(tail, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

TEST_F(CoreFixture, ComponentDestroyOnlyHooksWokenComponents) {
    GameObject* a = GameObject::Create("A");
    a->SetActive(false);
    auto* p = a->AddComponent<Probe>("a");
    GameObject::Destroy(p);
    engine.Step(1.0 / 60);
    // The owner was inactive, so Awake never ran, and a component that was not woken gets no
    // disable or destroy hook either.
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
}

TEST_F(CoreFixture, SingleLoadUnloadsOldSceneButNotPersistentObjects) {
    GameObject* keep = GameObject::Create("@Keep");
    GameObject::DontDestroyOnLoad(keep);
    keep->AddComponent<Probe>("keep");
    GameObject* gone = GameObject::Create("Gone");
    gone->AddComponent<Probe>("gone");
    WeakRef<GameObject> goneRef(gone);
    SceneManager::Register("Next", [](Scene&) { GameObject::Create("Built")->AddComponent<Probe>("built"); });
    auto op = SceneManager::LoadSceneAsync("Next");
    // Holds the finished load back, so the old scene stays while the frames below go by.
    op->SetAllowSceneActivation(false);
    for (int i = 0; i < 5; ++i) engine.Step(1.0 / 60);
    // Progress stops at 0.9 while activation is held back; the last tenth belongs to the switch
    // itself.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    op->SetAllowSceneActivation(true);
    g_log.clear();
    // One frame is enough for the whole switch: the old scene goes, the new one is built, and the
    // operation reports done.
    engine.Step(1.0 / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(goneRef.IsAlive());
    EXPECT_NE(GameObject::Find("@Keep"), nullptr);
    EXPECT_NE(GameObject::Find("Built"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Next");
    // Wake and enable of the new scene precede its start, which runs in the same frame.
    auto pos = [&](const std::string& s) { return std::find(g_log.begin(), g_log.end(), s) - g_log.begin(); };
    EXPECT_LT(pos("built.OnEnable"), pos("built.Start"));
    // The old scene is torn down before the new one is built. A hook missing from the log would
    // get the position past the end, so this also proves that "gone" was destroyed.
    EXPECT_LT(pos("gone.OnDestroy"), pos("built.Awake"));
}

TEST_F(CoreFixture, FocusReachesEnabledComponentsOnNextFrame) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Probe>("a");
    auto* off = a->AddComponent<Probe>("off");
    off->SetEnabled(false);
    g_log.clear();
    engine.SetFocus(false);
    // The change is noted here and delivered by the next step, not from inside SetFocus.
    EXPECT_TRUE(g_log.empty());
    engine.Step(1.0 / 60);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.Unfocus"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "off.Unfocus"), 0);
}

TEST_F(CoreFixture, PausedEngineRunsNoFramesAndCountsNoTime) {
    GameObject::Create("A")->AddComponent<Probe>("a");
    engine.Step(1.0 / 60);
    double t = Time::TimeSinceStart();
    engine.SetPaused(true);
    g_log.clear();
    // A whole second is passed in, yet neither the updates nor the clock may notice it while
    // paused.
    engine.Step(1.0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.Update"), 0);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), t);
}

TEST_F(CoreFixture, ReparentKeepsWorldPlacementAndFindsByPath) {
    GameObject* a = GameObject::Create("A");
    a->GetTransform().SetLocalPosition({10, 0, 0});
    a->GetTransform().SetLocalScale({2, 2, 1});
    GameObject* b = GameObject::Create("B");
    b->GetTransform().SetLocalPosition({14, 4, 0});
    b->GetTransform().SetParent(&a->GetTransform(), true);
    // Keeping the world placement means a new local position: (14 - 10) / 2 = 2 on x, from the
    // parent's offset 10 and scale 2. The world y below stays 4.
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, 2, 1e-5);
    EXPECT_NEAR(b->GetTransform().Position().y, 4, 1e-5);
    GameObject::Create("B", a);
    // Siblings of the same name are told apart by a zero-based index, so [1] is the second "B",
    // and a path without an index gives the first.
    EXPECT_EQ(engine.FindByPath("A/B[1]"), a->Children()[1].get());
    EXPECT_EQ(engine.FindByPath("A/B"), b);
    EXPECT_EQ(engine.FindByPath("A/Missing"), nullptr);
    GameObject::Create("[EXECUTOR]");
    // Here the brackets are part of the name and must not be read as an index.
    EXPECT_NE(engine.FindByPath("[EXECUTOR]"), nullptr);
    b->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(b->GetTransform().GetSiblingIndex(), 0);
}

TEST(TimeTest, ScaleZeroStopsScaledTime) {
    Engine engine;
    Time::SetTimeScale(0);
    engine.Step(0.5);
    // Scaled time stands still at scale 0, while unscaled time still takes the full 0.5.
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 0);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 0.5);
    Time::SetTimeScale(1);
    engine.StepMeasured(2.5); // measured deltas are clamped
    // The measured 2.5 seconds are cut to a third of a second, which keeps a long stall from
    // becoming one huge frame.
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0 / 3.0, 1e-6);
    // A delta passed to Step is taken as given, without that limit.
    engine.Step(2.5);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 2.5, 1e-6);
}
