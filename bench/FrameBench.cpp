// One headless game frame of the whole runtime (input, UI dispatch, layout, tweens, tasks) over 1,000 UI
// objects with 300 running tweens; headless frames draw only for screenshots.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace {

constexpr int OBJECTS = 1000;
constexpr int TWEENS = 300;

void BuildGrid(eng::Scene&) {
    using namespace eng;
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    root->AddComponent<GraphicRaycaster>();
    for (int i = 0; i < OBJECTS; ++i) {
        GameObject* go = GameObject::Create("cell_" + std::to_string(i), root);
        auto* r = go->AddComponent<RectTransform>();
        r->SetAnchoredPosition({float(i % 25) * 40.0f - 500, float(i / 25) * 40.0f - 800});
        r->SetSizeDelta({36, 36});
        go->AddComponent<Image>()->SetColor(Color::Hex(0x66aa44));
        if (i % (OBJECTS / TWEENS) == 0 && i / (OBJECTS / TWEENS) < TWEENS)
            Tweens::Scale(go->GetTransform(), 1.2f, 0.5f + 0.01f * float(i % 7)).SetLoops(-1, LoopType::Yoyo);
    }
}

struct World {
    std::unique_ptr<eng::Harness> harness;
    World() {
        eng::Log::SetConsole(false);
        eng::SceneManager::Register("FrameBench", BuildGrid);
        harness = std::make_unique<eng::Harness>();
        harness->LoadScene("FrameBench");
        harness->Step(5);
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    World w;
    for (auto _ : state)
        w.harness->Step();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
