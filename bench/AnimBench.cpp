// Skeleton costs: ten figures' poses worked out each frame, and a headless game frame with ten animated
// figures (which only move their clocks, since headless frames draw only for screenshots).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFigure.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/testing/Harness.h"

namespace {

using bench::BONES;
using bench::FigureData;
using bench::FIGURES;

// Times bare skeletons, with no engine, scene or game objects around them. The ten figures share
// one SkeletonData and one empty sprite, because the lookup passed to each skeleton returns that
// sprite for every name.
void BM_TenFigurePoses(benchmark::State& state) {
    auto data = FigureData();
    auto sprite = std::make_shared<eng::Sprite>();
    std::vector<std::unique_ptr<eng::Skeleton>> figures;
    for (int i = 0; i < FIGURES; ++i) {
        figures.push_back(
            std::make_unique<eng::Skeleton>(data, "default", [&](std::string_view) { return sprite; }));
        figures.back()->SetAnimation("idle", true);
        // Staggers the figures from 0 to 0.9 s into the 2.4 s loop. The rotation keys are 0.3 s
        // apart, so the figures don't all sample the same pair of keys.
        figures.back()->SetTrackTime(0.1f * float(i));
    }
    for (auto _ : state) {
        for (auto& f : figures) {
            f->Update(1.0f / 60);
            f->UpdatePose();
        }
        // Hands a result of the pose work to the benchmark library, so the optimizer can't treat
        // it as unused.
        benchmark::DoNotOptimize(figures.front()->BoneWorld(BONES - 1));
    }
}
BENCHMARK(BM_TenFigurePoses)->Unit(benchmark::kMicrosecond);

// The empty scene is registered before LoadScene asks for it by name, and the figures are created
// after the load so that they join the loaded scene.
void BM_HeadlessFrameTenFigures(benchmark::State& state) {
    eng::Log::SetConsole(false);
    eng::SceneManager::Register("AnimBench", [](eng::Scene&) {});
    eng::Harness harness;
    harness.LoadScene("AnimBench");
    auto data = FigureData();
    for (int i = 0; i < FIGURES; ++i) {
        auto* figure =
            eng::GameObject::Create("Figure" + std::to_string(i))->AddComponent<eng::SkeletonAnimation>();
        figure->SetSkeletonData(data);
        figure->Initialize();
        figure->SetAnimation("idle", true);
    }
    // Runs the first frames after the figures' creation outside the timed loop.
    harness.Step(5);
    for (auto _ : state)
        harness.Step();
}
BENCHMARK(BM_HeadlessFrameTenFigures)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
