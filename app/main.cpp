// The game binary: flags, window or memory surface, the installation check, then the game's boot scene.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameBoot.h"
#include "data/InstallCheck.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"

namespace {

constexpr std::string_view PAST_TUTORIALS = "--past-tutorials";

} // namespace

int main(int argc, char** argv) {
    // The game's own flag is taken out before the engine reads the rest.
    bool pastTutorials = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && argv[i] == PAST_TUTORIALS)
            pastTutorials = true;
        else
            rest.push_back(argv[i]);
    }
    eng::ParsedArgs args = eng::ParseRuntimeArgs(int(rest.size()), rest.data());
    if (args.help) {
        std::printf("%s\n  %s  play a fresh save as one past the tutorials (test sessions)\n",
                    eng::RuntimeUsage().c_str(), PAST_TUTORIALS.data());
        return 0;
    }
    if (!args.error.empty()) {
        std::fprintf(stderr, "%s\n%s\n", args.error.c_str(), eng::RuntimeUsage().c_str());
        return 2;
    }
    eng::Runtime::CatchQuitSignals();
    eng::Runtime runtime(args.options);
    PrepareBoot(runtime);
    if (!runtime.Init()) return 1;
    if (const std::vector<std::string> problems = InstallCheck::Run(*runtime.Fonts()); !problems.empty()) {
        std::string text;
        for (const std::string& problem : problems)
            text += (text.empty() ? "" : "\n") + problem;
        runtime.ShowStartError(text);
        return 1;
    }
    if (!BootGame(runtime)) return 1;
    // After the start-up registration, which installs the tutorials; before the first scene builds.
    if (pastTutorials) SkipTutorials();
    return runtime.Run();
}
