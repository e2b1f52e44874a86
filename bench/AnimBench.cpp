// Skeleton costs: ten figures' poses worked out each frame, and a headless game frame with ten animated
// figures (which only move their clocks, since headless frames draw only for screenshots).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/testing/Harness.h"

namespace {

constexpr int FIGURES = 10;
constexpr int BONES = 12;

// A figure as big as the game's: twelve bones in a chain of limbs, a slot each, and a 2.4 s animation with
// a rotation wave of nine keys on every bone, a scale and a translation, and an attachment swap.
std::shared_ptr<const eng::SkeletonData> FigureData() {
    eng::Json bones = eng::Json::array({{{"name", "b0"}}});
    eng::Json slots = eng::Json::array();
    eng::Json skin = eng::Json::object();
    eng::Json channels = eng::Json::object();
    for (int i = 0; i < BONES; ++i) {
        std::string name = "b" + std::to_string(i);
        if (i > 0)
            bones.push_back(
                {{"name", name}, {"parent", "b" + std::to_string((i - 1) / 3)}, {"x", 10}, {"y", 20}});
        slots.push_back({{"name", name}, {"bone", name}, {"attachment", "a"}});
        skin[name] = {{"a", {{"sprite", "part"}}}, {"b", {{"sprite", "part"}}}};
        eng::Json rotate = eng::Json::array();
        for (int k = 0; k <= 8; ++k)
            rotate.push_back({0.3 * k, 10.0 * ((k % 4) - 2)});
        channels[name] = {{"rotate", rotate}};
    }
    channels["b0"]["scale"] = {{0, 1, 1, "smooth"}, {1.2, 1.05, 0.95, "smooth"}, {2.4, 1, 1}};
    channels["b1"]["translate"] = {{0, 0, 0, "smooth"}, {1.2, 0, 20, "smooth"}, {2.4, 0, 0}};
    eng::Json doc = {
        {"bones", bones},
        {"slots", slots},
        {"skins", {{"default", skin}}},
        {"animations",
         {{"idle", {{"duration", 2.4}, {"bones", channels}, {"slots", {{"b5", {{0, "a"}, {1.2, "b"}}}}}}}}}};
    std::string error;
    return eng::SkeletonData::Parse(doc, "Figure", error);
}

void BM_TenFigurePoses(benchmark::State& state) {
    auto data = FigureData();
    auto sprite = std::make_shared<eng::Sprite>();
    std::vector<std::unique_ptr<eng::Skeleton>> figures;
    for (int i = 0; i < FIGURES; ++i) {
        figures.push_back(
            std::make_unique<eng::Skeleton>(data, "default", [&](std::string_view) { return sprite; }));
        figures.back()->SetAnimation("idle", true);
        figures.back()->SetTrackTime(0.1f * float(i));
    }
    for (auto _ : state) {
        for (auto& f : figures) {
            f->Update(1.0f / 60);
            f->UpdatePose();
        }
        benchmark::DoNotOptimize(figures.front()->BoneWorld(BONES - 1));
    }
}
BENCHMARK(BM_TenFigurePoses)->Unit(benchmark::kMicrosecond);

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
    harness.Step(5);
    for (auto _ : state)
        harness.Step();
}
BENCHMARK(BM_HeadlessFrameTenFigures)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
