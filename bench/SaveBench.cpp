// Saving the save records with a full board: the main thread's part alone (flush, the copy of each record's
// values into an object graph, the hand-over to the writer, which makes the bytes), for all 16 records with
// the key-value store, as on a loss of focus, and for the records one move on the board leaves dirty, which
// is what an auto-save during play writes. The budget is 1 ms. "max_us" is the slowest save by the wall
// clock, "max_cpu_us" by the main thread's own CPU time, which time spent switched out on a shared machine
// does not inflate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "data/CellData.h"
#include "data/ItemData.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/BoardPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/InventoryPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/base/Files.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"

namespace {

/// The thread's CPU time (user and system) in microseconds, to the nanosecond the kernel keeps (the split
/// into user and system time that rusage gives is sampled at timer ticks).
double ThreadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

/// A generator with a chest lock, a battery and a bubble: the largest item a cell can hold.
std::shared_ptr<ItemData> Generator(int group, int value) {
    auto item = std::make_shared<ItemData>();
    item->group = group;
    item->value = value;
    item->type = ItemType::Origin;
    item->originItemData = std::make_shared<OriginItemData>();
    item->originItemData->originUnlock = std::make_shared<OriginUnlockData>();
    item->originItemData->battery = std::make_shared<BatteryData>();
    item->originItemData->battery->count = 20;
    item->bubbleData = std::make_shared<BubbleData>();
    return item;
}

/// The registry loaded in a fresh folder, every board cell filled and the other records in use.
struct SaveWorld {
    std::string folder;

    SaveWorld() {
        eng::Log::SetConsole(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "qh-save-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        eng::Files::SetDataFolder(folder);
        Prefs::Initialize();
        BoardPrefs* board = Prefs::Get<BoardPrefs>();
        for (int y = 0; y < BoardPrefs::BOARD_HEIGHT; ++y)
            for (int x = 0; x < BoardPrefs::BOARD_WIDTH; ++x) {
                auto cell = std::make_shared<CellData>();
                cell->unlockData = std::make_shared<CellUnlockData>();
                cell->itemData = Generator(10 + x, 1 + y);
                board->SetCell(x, y, cell);
            }
        InventoryPrefs* inventory = Prefs::Get<InventoryPrefs>();
        inventory->SetCurrentCapacity(20);
        for (int i = 0; i < 20; ++i)
            inventory->Add(Generator(30, 1 + i % 9));
        // A complete collection: every item of the shipped table (about 225) registered, and the daily
        // counters in use.
        ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
        for (int group = 1; group <= 25; ++group)
            for (int value = 1; value <= 9; ++value)
                log->RegisterItem(group, value);
        for (int action = int(GameActionType::ORDER_COMPLETE);
             action <= int(GameActionType::MINIBOARD_ITEM_SPAWN); ++action)
            log->Action(GameActionType(action), "", 1);
        SimplePrefs* simple = Prefs::Get<SimplePrefs>();
        for (int i = 0; i < 50; ++i)
            simple->Set("game_scene_tutorial/step_" + std::to_string(i), true);
        Prefs::Get<CurrencyPrefs>()->Gold().SetValue(123456);
    }
    ~SaveWorld() {
        PrefSystem::WaitForWrites();
        eng::KeyValueStore::ResetForTests();
        Prefs::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void BM_SaveAllRecordsMainThread(benchmark::State& state) {
    SaveWorld world;
    // The key-value store as the game fills it: settings, tutorial flags, ad and analytics counters.
    for (int i = 0; i < 120; ++i)
        eng::KeyValueStore::SetString("key_" + std::to_string(i), "value of entry " + std::to_string(i));
    // The game's first save of a session fills each record's graph; later saves (every few seconds of play,
    // and the one on a loss of focus) overwrite it. The timed saves are those; the first one's CPU time is
    // reported apart.
    const double coldStart = ThreadCpuUs();
    PrefSystem::SaveAll(true);
    eng::KeyValueStore::Save();
    const double coldCpuUs = ThreadCpuUs() - coldStart;
    PrefSystem::WaitForWrites();
    eng::KeyValueStore::WaitForWrites();
    double maxUs = 0, maxCpuUs = 0;
    std::vector<double> cpuUs;
    long faults = 0;
    for (auto _ : state) {
        rusage before{}, after{};
        getrusage(RUSAGE_THREAD, &before);
        const double cpuStart = ThreadCpuUs();
        auto start = std::chrono::steady_clock::now();
        PrefSystem::SaveAll(true);
        eng::KeyValueStore::Save();
        maxUs = std::max(
            maxUs,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        cpuUs.push_back(ThreadCpuUs() - cpuStart);
        maxCpuUs = std::max(maxCpuUs, cpuUs.back());
        getrusage(RUSAGE_THREAD, &after);
        faults += after.ru_minflt - before.ru_minflt;
        state.PauseTiming();
        PrefSystem::WaitForWrites();
        eng::KeyValueStore::WaitForWrites();
        state.ResumeTiming();
    }
    state.counters["max_us"] = maxUs;
    state.counters["max_cpu_us"] = maxCpuUs;
    // The save that only one in a hundred exceeds (auto-saves come every few seconds).
    if (!cpuUs.empty()) {
        std::sort(cpuUs.begin(), cpuUs.end());
        state.counters["p99_cpu_us"] = cpuUs[std::min(cpuUs.size() - 1, cpuUs.size() * 99 / 100)];
    }
    state.counters["first_cpu_us"] = coldCpuUs;
    state.counters["faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveAllRecordsMainThread)->Unit(benchmark::kMicrosecond);

void BM_AutoSaveAfterASpawn(benchmark::State& state) {
    SaveWorld world;
    PrefSystem::SaveAll(true);
    PrefSystem::WaitForWrites();
    for (auto _ : state) {
        // A spawn changes the board, the energy and the action log.
        for (const char* key : {BoardPrefs::KEY, CurrencyPrefs::KEY, ActionLogPrefs::KEY})
            PrefSystem::OnChanged(key);
        PrefSystem::SaveAll(false);
        state.PauseTiming();
        PrefSystem::WaitForWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutoSaveAfterASpawn)->Unit(benchmark::kMicrosecond);

void BM_FullBoardSnapshot(benchmark::State& state) {
    SaveWorld world;
    BoardPrefs* board = Prefs::Get<BoardPrefs>();
    size_t bytes = 0;
    for (auto _ : state) {
        auto plain = eng::NrbfSerialize(*board);
        bytes = plain.Value().size();
        benchmark::DoNotOptimize(plain);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_FullBoardSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
