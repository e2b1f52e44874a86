// Frames of the real game: booted headless from its boot scene onto the board, every open cell filled, the
// HUD and the merge hint running. Logic (a whole frame without drawing) and drawing (the software renderer
// drawing that frame) are measured apart; the tap and drag benchmarks time each frame of the gesture and
// report the slowest as "max_us" (wall clock) and "max_cpu_us" (the main thread's own CPU time, which time
// spent switched out on a shared machine does not inflate). Every timed frame runs through MeasuredFrame, so
// callgrind can count its instructions alone (--toggle-collect=*MeasuredFrame*); "frames" is how many it ran.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/views/ItemObject.h"
#include "data/ItemData.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/testing/Harness.h"
#include "engine/world/Camera.h"
#include "frame/boot/GameStartup.h"
#include "frame/boot/MainInitializer.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"
#include "services/platform/PlatformSetup.h"

namespace {

/// The game on a full board; booted once per process.
struct BoardWorld {
    std::unique_ptr<eng::Harness> harness;
    std::vector<Item*> items;

    BoardWorld() {
        eng::Log::SetConsole(false);
        harness = std::make_unique<eng::Harness>();
        GameStartup::RegisterTypes();
        ConfigureDesktopPlatform(true);
        GameStartup::SettleLookupsEachFrame(harness->GetEngine());
        GameStartup::LoadBootScene();
        harness->StepUntil([] { return Main::Scene() && Main::Scene()->IsReadyGameScene(); }, 60 * 30);
        Fill();
        // Spawn flights and the overlay's fade end; the merge hint is then under way.
        harness->Advance(4);
    }

    /// Every open cell gets an item of the first three families, levels 1 to 5, so pairs exist for the hint.
    void Fill() {
        Board* board = Main::Board() ? Main::Board()->GetBoard() : nullptr;
        if (!board) return;
        const int groups[] = {101, 102, 103, 201, 202, 203};
        const ItemType types[] = {ItemType::A, ItemType::B, ItemType::C};
        for (int n = 0; board->GetEmptyCellCount() > 0 && n < 63; ++n) {
            auto data = std::make_shared<ItemData>();
            data->group = groups[n % 6];
            data->value = 1 + n / 6 % 5;
            data->type = types[n % 3];
            if (!board->TrySpawnItem({3, 4}, data)) break;
        }
        for (Cell* cell : board->Cells())
            if (auto item = std::dynamic_pointer_cast<Item>(cell->GetItem());
                item && !cell->IsLocked() && item->GetItemObject() && item->Type() != ItemType::Origin)
                items.push_back(item.get());
    }

    eng::Vec2 ScreenOf(const Item& item) const {
        return eng::Camera::Main()->WorldToScreenPoint(item.GetItemObject()->GetTransform().Position()).XY();
    }
};

BoardWorld& World() {
    static BoardWorld world;
    return world;
}

int64_t g_frames = 0;
double g_totalUs = 0;
/// The largest CPU time of one frame since the current benchmark began.
double g_maxCpuUs = 0;

double ThreadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

/// One timed frame; its name is what callgrind's --toggle-collect picks.
[[gnu::noinline]] double MeasuredFrame(const std::function<void()>& frame) {
    double cpuStart = ThreadCpuUs();
    auto start = std::chrono::steady_clock::now();
    frame();
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    g_maxCpuUs = std::max(g_maxCpuUs, ThreadCpuUs() - cpuStart);
    ++g_frames;
    g_totalUs += us;
    return us;
}

/// Where a benchmark's frames begin.
struct Counted {
    Counted() { g_maxCpuUs = 0; }
    int64_t frames = g_frames;
    double us = g_totalUs;
};

void Report(benchmark::State& state, double maxUs, const Counted& before) {
    double frames = double(g_frames - before.frames);
    state.counters["frames"] = frames;
    state.counters["max_us"] = maxUs;
    state.counters["max_cpu_us"] = g_maxCpuUs;
    state.counters["us_per_frame"] = frames > 0 ? (g_totalUs - before.us) / frames : 0;
}

void BM_BoardIdleLogic(benchmark::State& state) {
    BoardWorld& w = World();
    double maxUs = 0;
    Counted before;
    for (auto _ : state)
        maxUs = std::max(maxUs, MeasuredFrame([&] { w.harness->Step(); }));
    Report(state, maxUs, before);
    state.counters["items"] = double(w.items.size());
}
BENCHMARK(BM_BoardIdleLogic)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_BoardDraw(benchmark::State& state) {
    BoardWorld& w = World();
    double maxUs = 0;
    Counted before;
    for (auto _ : state)
        maxUs = std::max(maxUs, MeasuredFrame([&] { w.harness->GetRuntime().DrawFrame(); }));
    Report(state, maxUs, before);
}
BENCHMARK(BM_BoardDraw)->Unit(benchmark::kMicrosecond)->Iterations(120);

/// One gesture on the item at `at`: the press frame, a frame for each point the finger moves through, the
/// release frame, then a few frames for what the gesture started. The slowest frame so far is kept in maxUs.
void Gesture(BoardWorld& w, eng::Vec2 at, const std::vector<eng::Vec2>& moves, double& maxUs) {
    auto timed = [&](const std::function<void()>& frame) { maxUs = std::max(maxUs, MeasuredFrame(frame)); };
    timed([&] { w.harness->Press(at); });
    for (eng::Vec2 p : moves)
        timed([&] { w.harness->Move(p); });
    timed([&] { w.harness->Release(); });
    for (int i = 0; i < 4; ++i)
        timed([&] { w.harness->Step(); });
}

/// Gestures on the items in turn, `stride` apart, each with the moves that `path` gives for its start point.
void Gestures(benchmark::State& state, size_t stride, size_t needed,
              const std::function<std::vector<eng::Vec2>(eng::Vec2)>& path) {
    BoardWorld& w = World();
    if (w.items.size() < needed) {
        state.SkipWithError("the board has too few items for the gesture");
        return;
    }
    double maxUs = 0;
    Counted before;
    size_t next = 0;
    for (auto _ : state) {
        eng::Vec2 at = w.ScreenOf(*w.items[next]);
        next = (next + stride) % w.items.size();
        Gesture(w, at, path(at), maxUs);
    }
    Report(state, maxUs, before);
}

/// Taps two items in turn (each tap moves the selection).
void BM_BoardTap(benchmark::State& state) {
    Gestures(state, 7, 2, [](eng::Vec2) { return std::vector<eng::Vec2>{}; });
}
BENCHMARK(BM_BoardTap)->Unit(benchmark::kMicrosecond)->Iterations(100);

/// Drags an item out over its neighbours and back onto its own cell, so the board stays as it was.
void BM_BoardDrag(benchmark::State& state) {
    Gestures(state, 5, 1, [](eng::Vec2 at) {
        std::vector<eng::Vec2> moves;
        for (int step = 1; step <= 12; ++step) {
            float t = step <= 6 ? float(step) / 6 : float(12 - step) / 6;
            moves.push_back({at.x + 260 * t, at.y + 120 * t});
        }
        return moves;
    });
}
BENCHMARK(BM_BoardDrag)->Unit(benchmark::kMicrosecond)->Iterations(40);

} // namespace

BENCHMARK_MAIN();
