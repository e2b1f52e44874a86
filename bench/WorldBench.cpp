// One headless frame of the whole runtime over a world scene with 200 live particles (ten looping emitters),
// alone and beside ten animated figures whose poses are worked out every frame; headless frames draw only for
// screenshots, so this is the frame logic the budget counts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFigure.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"

namespace {

constexpr int EMITTERS = 10;
constexpr int PARTICLES_EACH = 20;

void BuildWorld(eng::Scene&) {
    using namespace eng;
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag(Camera::MAIN_TAG);
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->AddComponent<Camera>()->SetOrthographicSize(7);
    for (int i = 0; i < EMITTERS; ++i) {
        GameObject* go = GameObject::Create("Emitter_" + std::to_string(i));
        go->GetTransform().SetPosition({float(i % 5) - 2, float(i / 5) * 2 - 1, -5});
        ParticleSettings s;
        s.looping = true;
        // A particle a second for each of its one-second lives keeps PARTICLES_EACH alive.
        s.rateOverTime = PARTICLES_EACH;
        s.startLifetime = {1, 1};
        s.startSpeed = {1, 2};
        s.startSize = {0.1f, 0.3f};
        s.rotationSpeed = {-90, 90};
        s.gravity = 1;
        s.colorOverLifetime.keys = {{0, Color::White()}, {1, Color(1, 1, 1, 0)}};
        s.sizeOverLifetime.keys = {{0, 1}, {1, 0.3f}};
        s.shape.type = ParticleShape::Type::Circle;
        s.shape.radius = 0.3f;
        s.maxParticles = PARTICLES_EACH + 2;
        go->AddComponent<ParticleSystem>()->SetSettings(s);
    }
}

struct World {
    std::unique_ptr<eng::Harness> harness;
    World() {
        eng::Log::SetConsole(false);
        eng::SceneManager::Register("WorldBench", BuildWorld);
        harness = std::make_unique<eng::Harness>();
        harness->LoadScene("WorldBench");
        harness->Advance(2);
    }
    int LiveParticles() const {
        int n = 0;
        for (auto* ps : eng::GameObject::FindObjectsOfType<eng::ParticleSystem>())
            n += ps->ParticleCount();
        return n;
    }
};

void BM_WorldFrame(benchmark::State& state) {
    World w;
    for (auto _ : state)
        w.harness->Step();
    state.counters["particles"] = w.LiveParticles();
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

void BM_WorldFrameWithFigures(benchmark::State& state) {
    World w;
    auto data = bench::FigureData();
    std::vector<eng::SkeletonAnimation*> figures;
    for (int i = 0; i < bench::FIGURES; ++i) {
        auto* figure =
            eng::GameObject::Create("Figure" + std::to_string(i))->AddComponent<eng::SkeletonAnimation>();
        figure->SetSkeletonData(data);
        figure->Initialize();
        figure->SetAnimation("idle", true);
        figures.push_back(figure);
    }
    w.harness->Step(5);
    for (auto _ : state) {
        w.harness->Step();
        // A drawn frame works the poses out; headless frames skip drawing, so do it here.
        for (auto* f : figures)
            f->GetSkeleton()->UpdatePose();
    }
    state.counters["particles"] = w.LiveParticles();
}
BENCHMARK(BM_WorldFrameWithFigures)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
