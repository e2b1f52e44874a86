// One frame with 300 running tweens spread over 1,000 objects: the tween step alone and the whole engine
// frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int OBJECTS = 1000;
constexpr int TWEENS = 300;

/// An engine with a loaded scene of OBJECTS objects, TWEENS endless tweens of mixed kinds on every third one.
struct TweenWorld {
    eng::Engine engine;
    std::unique_ptr<eng::TweenManager> tweens;
    // One slot per tween, though only the plain value tweens (case 3) use theirs. Those tweens
    // hold raw pointers into the vector, so it is sized once in the constructor and must not be
    // resized while they run.
    std::vector<float> values;

    TweenWorld() : values(TWEENS) {
        eng::SceneManager::Register("Bench", [](eng::Scene&) {});
        auto op = eng::SceneManager::LoadSceneAsync("Bench");
        // The load is asynchronous, so the engine is stepped until it reports done; only then are
        // the objects created.
        while (!op->IsDone())
            engine.Step(1.0 / 60);
        tweens = eng::TweenManager::Install(engine);
        std::vector<eng::GameObject*> objects;
        for (int i = 0; i < OBJECTS; ++i)
            objects.push_back(eng::GameObject::Create("o" + std::to_string(i)));
        for (int i = 0; i < TWEENS; ++i) {
            // Multiplying before dividing spreads the tweens over the whole list: i = 1, 2, 3 pick
            // objects 3, 6, 10 and i = 299 picks 996. A fixed stride of OBJECTS / TWEENS would be
            // 3 and stop at 897.
            eng::Transform& tr = objects[size_t(i) * OBJECTS / TWEENS]->GetTransform();
            // Thirteen durations from 0.5 to 0.62 s keep the loops from all turning on the same
            // frame.
            const float duration = 0.5f + 0.01f * float(i % 13);
            // Gives 60 tweens of each of the five kinds. Each loops endlessly (-1), so the load
            // does not shrink however many iterations are timed.
            switch (i % 5) {
            case 0:
                eng::Tweens::Move(tr, {1, 2, 0}, duration).SetLoops(-1, eng::LoopType::Yoyo);
                break;
            case 1:
                eng::Tweens::Scale(tr, 1.2f, duration)
                    .SetEase(eng::Ease::OutBack)
                    .SetLoops(-1, eng::LoopType::Yoyo);
                break;
            case 2:
                eng::Tweens::LocalRotate(tr, {0, 0, 90}, duration).SetLoops(-1, eng::LoopType::Incremental);
                break;
            case 3: {
                float* v = &values[size_t(i)];
                eng::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1, duration)
                    .SetLoops(-1, eng::LoopType::Yoyo)
                    .OnUpdate([] {});
                break;
            }
            default:
                eng::Tweens::Sequence()
                    .Append(eng::Tweens::LocalMoveY(tr, 0.5f, duration))
                    .Join(eng::Tweens::Scale(tr, 1.1f, duration))
                    .AppendCallback([] {})
                    .SetLoops(-1, eng::LoopType::Yoyo);
            }
        }
        engine.Step(1.0 / 60); // start every tween
    }
    // Members are destroyed in reverse order, which would free values before the manager whose
    // tweens point into it. Resetting here ends the manager while both values and the engine still
    // exist.
    ~TweenWorld() { tweens.reset(); }
};

// Steps the manager directly, leaving the rest of the engine frame out of the time.
void BM_TweenStep(benchmark::State& state) {
    TweenWorld world;
    for (auto _ : state)
        world.tweens->Step(1.0f / 60, 1.0f / 60);
    // Read after the loop, so the report shows how many tweens were still active at the end.
    state.counters["tweens"] = world.tweens->ActiveCount();
}
BENCHMARK(BM_TweenStep);

void BM_EngineFrameWithTweens(benchmark::State& state) {
    TweenWorld world;
    for (auto _ : state)
        world.engine.Step(1.0 / 60);
    state.counters["tweens"] = world.tweens->ActiveCount();
}
BENCHMARK(BM_EngineFrameWithTweens);

} // namespace

BENCHMARK_MAIN();
