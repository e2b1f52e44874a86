// The game binary: flags, window or memory surface, the installation check, then the game's boot scene.
#include <cstdio>
#include <string>

#include "app/GameBoot.h"
#include "data/InstallCheck.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"

int main(int argc, char** argv) {
    eng::ParsedArgs args = eng::ParseRuntimeArgs(argc, argv);
    if (args.help) {
        std::puts(eng::RuntimeUsage().c_str());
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
    return runtime.Run();
}
