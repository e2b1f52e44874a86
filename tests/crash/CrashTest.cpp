// Kills the real game binary with SIGKILL (every sixth run SIGTERM, which must quit through the save path) at
// random moments of a busy scripted session (spawns, merges,
// hand-ins, sells) and starts it again on the same data folder each time. After every kill: each save file
// reads and none was set aside, everything seen saved on disk before the kill is still there, and the records
// on disk belong together (no record of one save beside an older one of another). Prints its figures at the
// end and writes them to --figures. --kill-after gives the range of seconds a run plays before its kill: a
// sanitized build starts several times slower and needs a later one.
//
//   crash_test --game build/app/quillhaven [--kills 36] [--seconds 60] [--seed 7] [--kill-after 0.3 1.6]
//              [--figures FILE] [--keep]
//   crash_test --check DATA_FOLDER      (reads a kept run's folder and prints what the checks find)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <fmt/format.h>

#include "data/GameActionType.h"
#include "data/ItemDataSO.h"
#include "data/LevelUpDataSO.h"
#include "data/LoadTable.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/BoardPrefs.h"
#include "data/Prefs/InventoryPrefs.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/PrefIO.h"
#include "data/Prefs/PrefSystem.h"
#include "data/Prefs/PrefTypes.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string game;
    int kills = 36;
    double seconds = 60;
    unsigned seed = 7;
    double killAfterMin = 0.3, killAfterMax = 1.6;
    std::string figures;
    bool keep = false;
    std::string check; // a kept data folder to read and check, instead of a run
};

/// Reference-space centre of a board cell (the board's grid as drawn at 1080x1920).
std::pair<int, int> CellPoint(int column, int row) {
    return {137 + column * 134, 620 + row * 134};
}

/// A long busy session: taps on the generators' rows (spawns), drags between neighbouring cells (merges or
/// moves), taps on the order cards' buttons (hand-ins), selections followed by the sell button, and the
/// clock moved on so energy comes back. The kill comes long before its end.
std::string SessionScript(std::mt19937& random) {
    std::ostringstream script;
    script << "# busy session for the crash test\nwait 1.5\n";
    std::uniform_int_distribution<int> column(0, 6), row(2, 8), pick(0, 9);
    for (int block = 0; block < 3000; ++block) {
        const auto [gx, gy] = CellPoint(column(random), 3 + pick(random) % 2);
        script << "tap " << gx << ' ' << gy << "\nwait 0.1\ntap " << gx << ' ' << gy << "\nwait 0.1\n";
        const int x = column(random), y = row(random);
        const int nx = std::clamp(x + (pick(random) % 3) - 1, 0, 6),
                  ny = std::clamp(y + (pick(random) % 3) - 1, 2, 8);
        const auto [ax, ay] = CellPoint(x, y);
        const auto [bx, by] = CellPoint(nx, ny);
        script << "drag " << ax << ' ' << ay << ' ' << bx << ' ' << by << " 0.15\nwait 0.1\n";
        switch (pick(random) % 4) {
        case 0:
            script << "tap " << 179 + 327 * (pick(random) % 3) << " 484\nwait 0.3\n";
            break;
        case 1:
            script << "tap " << ax << ' ' << ay << "\nwait 0.1\ntap 976 1853\nwait 0.2\n";
            break;
        case 2:
            script << "clock +120\n";
            break;
        default:
            script << "wait 0.2\n";
            break;
        }
    }
    script << "quit\n";
    return script.str();
}

/// What the save files on disk say, as far as the checks need it.
struct DiskState {
    bool complete = false; // all 16 record files are there
    std::vector<std::string> errors;
    int64_t progress = 0; // grows with every saved action
    std::multiset<std::string> items;
    bool completedCutOffSave = false; // the kill fell between the renames of a save, completed as at start
};

int64_t Counted(const ActionLogPrefs& log, GameActionType type) {
    return log.GetCumulativeCount(type, "");
}

std::string ItemKey(int group, int value) {
    return std::to_string(group) + "_" + std::to_string(value);
}

/// Reads every record file of the folder as the game would at start. While the game runs, a read of all files
/// is not one moment (the next save may come between two files), so only `consistent` reads, of a folder no
/// process writes, compare records with each other.
DiskState ReadDisk(const std::string& folder, bool consistent) {
    DiskState state;
    eng::Files::SetDataFolder(folder);
    // What the game does first at start; only where no process writes.
    if (consistent) state.completedCutOffSave = !eng::Files::RecoverInterruptedCommit().empty();
    eng::LogCapture logs;
    state.complete = true;
    for (const std::string& key : PrefSystem::PrefKeys())
        if (!fs::exists(folder + "/" + key + PrefIO::EXTENSION)) state.complete = false;
    if (!state.complete) return state;

    auto play = PrefIO::Deserialize<PlayPrefs>(PlayPrefs::KEY).record;
    auto log = PrefIO::Deserialize<ActionLogPrefs>(ActionLogPrefs::KEY).record;
    auto board = PrefIO::Deserialize<BoardPrefs>(BoardPrefs::KEY).record;
    auto storage = PrefIO::Deserialize<ItemStoragePrefs>(ItemStoragePrefs::KEY).record;
    auto inventory = PrefIO::Deserialize<InventoryPrefs>(InventoryPrefs::KEY).record;
    for (const std::string& key : PrefSystem::PrefKeys())
        if (const PrefType* type = FindPrefType(key)) type->load();
    for (const eng::LogLine& line : logs.Errors())
        state.errors.push_back("a save file does not read: " + line.text);
    if (!consistent) {
        state.progress = Counted(*log, GameActionType::MERGE) + Counted(*log, GameActionType::USE_ENERGY) +
                         Counted(*log, GameActionType::ORDER_COMPLETE) +
                         Counted(*log, GameActionType::ADD_EXP) + Counted(*log, GameActionType::USE_GOLD);
        return state;
    }

    state.progress = Counted(*log, GameActionType::MERGE) + Counted(*log, GameActionType::USE_ENERGY) +
                     Counted(*log, GameActionType::ORDER_COMPLETE) + Counted(*log, GameActionType::ADD_EXP) +
                     Counted(*log, GameActionType::USE_GOLD);

    // The experience the play record holds is what the action log counted: the two are saved together.
    static const auto levels = LoadTable<LevelUpDataSO>("DataSO/level_up");
    int64_t earned = play->Exp().Value();
    for (uint32_t level = 0; levels && level < play->Level().Value(); ++level)
        if (const LevelUpProperty* row = levels->GetLevelUpData(level)) earned += row->exp;
    if (earned != Counted(*log, GameActionType::ADD_EXP))
        state.errors.push_back(fmt::format("the play record holds {} experience, the action log counted {}",
                                           earned, Counted(*log, GameActionType::ADD_EXP)));

    static const auto table = LoadTable<ItemDataSO>("DataSO/merge_item");
    auto known = [&](int group, int value, const char* where) {
        if (table && table->GetProperty(group, value)) return true;
        state.errors.push_back(fmt::format("an unknown item {}_{} in the {}", group, value, where));
        return false;
    };
    for (int y = 0; y < BoardPrefs::BOARD_HEIGHT; ++y)
        for (int x = 0; x < BoardPrefs::BOARD_WIDTH; ++x) {
            std::shared_ptr<CellData> cell = board->GetCell(x, y);
            if (!cell || !cell->itemData) continue;
            const ItemData& item = *cell->itemData;
            if (!known(item.group, item.value, "board")) continue;
            state.items.insert("board " + ItemKey(item.group, item.value));
            // Every item set on the board is counted in the collection (those still where the starting board
            // put them excepted): a board newer than its action log shows as an item never counted.
            std::shared_ptr<CellData> start = board->GetDefaultCell(x, y);
            const bool fromStart = start && start->itemData && start->itemData->group == item.group &&
                                   start->itemData->value == item.value;
            if (!fromStart && !log->IsRegisteredItem(item.group, item.value))
                state.errors.push_back(fmt::format(
                    "item {}_{} on the board at {},{} was never counted in the action log", item.group,
                    item.value, x, y));
        }
    for (const std::string& entry : storage->Entries()) {
        const std::shared_ptr<ItemData> stored = ItemStoragePrefs::ItemOf(entry);
        if (!known(stored->group, stored->value, "storage")) continue;
        state.items.insert(fmt::format("storage {}_{}", stored->group, stored->value));
    }
    for (const auto& stored : inventory->Items())
        if (stored && stored->itemData &&
            known(stored->itemData->group, stored->itemData->value, "inventory"))
            state.items.insert("inventory " + ItemKey(stored->itemData->group, stored->itemData->value));
    return state;
}

std::vector<std::string> SetAsideFiles(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".bad") != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

/// Error lines of the save library in a run's output.
std::vector<std::string> SaveErrors(const std::string& logPath) {
    std::vector<std::string> found;
    std::ifstream in(logPath);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("E [Pref", 0) == 0) found.push_back(line);
    return found;
}

pid_t StartGame(const Options& options, const std::string& folder, const std::string& script,
                const std::string& logPath) {
    const pid_t child = fork();
    if (child != 0) return child;
    FILE* out = std::fopen(logPath.c_str(), "w");
    if (out) {
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(out), STDERR_FILENO);
    }
    // Past the tutorials: the random session plays the board freely instead of under the first spotlight.
    execl(options.game.c_str(), options.game.c_str(), "--headless", "--past-tutorials", "--data-dir",
          folder.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
    std::perror("exec");
    _exit(127);
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--game")
            options.game = value();
        else if (arg == "--kills")
            options.kills = std::atoi(value().c_str());
        else if (arg == "--seconds")
            options.seconds = std::atof(value().c_str());
        else if (arg == "--seed")
            options.seed = unsigned(std::atoi(value().c_str()));
        else if (arg == "--kill-after") {
            options.killAfterMin = std::atof(value().c_str());
            options.killAfterMax = std::atof(value().c_str());
        } else if (arg == "--figures")
            options.figures = value();
        else if (arg == "--keep")
            options.keep = true;
        else if (arg == "--check")
            options.check = value();
        else
            return false;
    }
    if (!options.check.empty()) return true;
    return !options.game.empty() && options.kills > 0 && options.killAfterMin > 0 &&
           options.killAfterMax > options.killAfterMin;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: crash_test --game BINARY [--kills N] [--seconds S] [--seed N] "
                             "[--kill-after MIN MAX] [--figures FILE] [--keep]\n"
                             "       crash_test --check DATA_FOLDER\n");
        return 2;
    }
    eng::Log::SetConsole(false);
    if (!options.check.empty()) {
        // A kept run's folder, read as after a kill.
        const DiskState state = ReadDisk(options.check, true);
        for (const std::string& error : state.errors) std::printf("FAILED: %s\n", error.c_str());
        for (const std::string& item : state.items) std::printf("%s\n", item.c_str());
        std::printf("%s, progress %lld\n", state.complete ? "complete" : "incomplete",
                    static_cast<long long>(state.progress));
        return state.errors.empty() ? 0 : 1;
    }
    std::string pattern = (fs::temp_directory_path() / "qh-crash-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const std::string root = pattern, folder = root + "/data", script = root + "/session.txt";
    fs::create_directories(folder);
    std::mt19937 random(options.seed);
    std::ofstream(script) << SessionScript(random);

    const auto started = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    std::uniform_real_distribution<double> killAfter(options.killAfterMin, options.killAfterMax);
    std::vector<std::string> failures;
    int kills = 0, terminations = 0, cleanExits = 0, runs = 0, checks = 0, savesSeen = 0, completed = 0;
    int64_t bestSeen = 0;
    std::string lastRunLog;

    while (kills < options.kills && elapsed() < options.seconds && failures.empty()) {
        const std::string logPath = fmt::format("{}/run{}.log", root, runs++);
        const pid_t child = StartGame(options, folder, script, logPath);
        const auto runStart = Clock::now();
        const double deadline = killAfter(random);
        int status = 0;
        bool exited = false;
        // While it plays, watch what reaches the disk.
        while (std::chrono::duration<double>(Clock::now() - runStart).count() < deadline) {
            if (waitpid(child, &status, WNOHANG) == child) {
                exited = true;
                break;
            }
            const DiskState seen = ReadDisk(folder, false);
            ++checks;
            for (const std::string& error : seen.errors)
                failures.push_back(fmt::format("run {} while playing: {}", runs, error));
            if (seen.complete && seen.progress > bestSeen) {
                bestSeen = seen.progress;
                ++savesSeen;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        // Every sixth run ends the way a logout or Ctrl-C would: it must quit through the save path.
        const bool terminate = runs % 6 == 0;
        if (!exited && terminate) {
            kill(child, SIGTERM);
            const auto asked = Clock::now();
            while (waitpid(child, &status, WNOHANG) != child) {
                if (std::chrono::duration<double>(Clock::now() - asked).count() > 20) {
                    kill(child, SIGKILL);
                    waitpid(child, &status, 0);
                    failures.push_back(fmt::format("run {} did not quit within 20 s of SIGTERM", runs));
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                ++terminations;
            else
                failures.push_back(fmt::format("run {} ended by SIGTERM with status {}", runs, status));
        } else if (!exited) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ++kills;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++cleanExits;
        } else {
            failures.push_back(fmt::format("run {} ended by itself with status {}; its output is {}", runs,
                                           status, logPath));
        }

        const DiskState after = ReadDisk(folder, true);
        checks += 3;
        if (after.completedCutOffSave) ++completed;
        for (const std::string& error : after.errors)
            failures.push_back(fmt::format("after run {}: {}", runs, error));
        if (bestSeen > 0 && !after.complete)
            failures.push_back(fmt::format("after run {}: record files are missing", runs));
        if (after.progress < bestSeen)
            failures.push_back(
                fmt::format("after run {}: progress {} on disk, {} was seen saved before the kill", runs,
                            after.progress, bestSeen));
        if (exited || terminate)
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".tmp")
                    failures.push_back(
                        fmt::format("run {} quit leaving {} behind", runs, entry.path().filename().string()));
        for (const std::string& aside : SetAsideFiles(folder))
            failures.push_back(fmt::format("after run {}: a damaged file was set aside: {}", runs, aside));
        for (const std::string& error : SaveErrors(logPath))
            failures.push_back(fmt::format("run {} logged: {}", runs, error));
        lastRunLog = logPath;
    }
    if (savesSeen < 2)
        failures.push_back(fmt::format("only {} saves were seen reaching the disk", savesSeen));

    const std::string figures = fmt::format(
        "crash test: {} kills survived, {} quits on SIGTERM, {} clean exits, {} runs, {} checks made, "
        "{} saves seen on disk, {} saves cut off between their files and completed, progress {} at the end, "
        "{:.1f} s",
        kills, terminations, cleanExits, runs, checks, savesSeen, completed, bestSeen, elapsed());
    for (const std::string& failure : failures)
        std::printf("FAILED: %s\n", failure.c_str());
    std::printf("%s\n", figures.c_str());
    if (!options.figures.empty()) std::ofstream(options.figures) << figures << "\n";
    if (!options.keep && failures.empty())
        fs::remove_all(root);
    else
        std::printf("the runs are kept in %s\n", root.c_str());
    return failures.empty() ? 0 : 1;
}
