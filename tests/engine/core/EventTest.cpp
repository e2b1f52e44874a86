/*
 * Exercises events whose handlers are registered under an owner pointer, which is also the key for
 * removing them. Raising works on the handlers present at its start, so changes made by a handler
 * count from the next raise. Handlers owned by a component are tied to its life as well, which the
 * last test shows by destroying the listener between two raises.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

using namespace eng;

namespace {
struct Listener : Component {
    int hits = 0;
    void OnHit(int v) { hits += v; }
};
} // namespace

TEST(EventTest, RemoveThenAddIsIdempotentAndAddTwiceRunsTwice) {
    Event<int> ev;
    int total = 0;
    int token = 0;
    // Removing an owner that was never added does nothing, so remove-then-add works as a way to
    // register exactly once.
    ev.Remove(&token);
    ev.Add(&token, [&](int v) { total += v; });
    ev.Remove(&token);
    ev.Add(&token, [&](int v) { total += v; });
    ev.Raise(1);
    EXPECT_EQ(total, 1);
    ev.Add(&token, [&](int v) { total += v; });
    ev.Raise(1);
    // Two handlers now share the owner, so the second raise adds 2 to the earlier 1.
    EXPECT_EQ(total, 3);
}

TEST(EventTest, RaiseRunsSnapshotAndSurvivesThrowingHandler) {
    Event<> ev;
    LogCapture capture;
    std::vector<int> order;
    // These serve as owner keys through their addresses; their values are never read.
    int a, b, c;
    ev.Add(&a, [&] {
        order.push_back(1);
        ev.Add(&c, [&] { order.push_back(3); }); // runs from the next raise
        ev.Remove(&b);                            // still runs in this one
    });
    ev.Add(&b, [&] {
        order.push_back(2);
        throw std::runtime_error("boom");
    });
    ev.Raise();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(capture.Contains("boom"));
    order.clear();
    ev.Raise();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(EventTest, MemberHandlerOfDeadComponentIsSkipped) {
    Engine engine;
    SceneManager::Register("E", [](Scene&) {});
    auto op = SceneManager::LoadSceneAsync("E");
    while (!op->IsDone()) engine.Step(0.016);
    Event<int> ev;
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    ev.Add(l, &Listener::OnHit);
    ev.Remove(l, &Listener::OnHit);
    ev.Add(l, &Listener::OnHit);
    ev.Raise(2);
    EXPECT_EQ(l->hits, 2);
    GameObject::Destroy(l->GetGameObject());
    // Destruction is deferred, so a frame has to pass before the listener is really gone.
    engine.Step(0.016);
    ev.Raise(2); // must not touch the freed listener
    EXPECT_EQ(ev.Count(), 0u);
}
