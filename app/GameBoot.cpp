#include "app/GameBoot.h"

#include "engine/runtime/Runtime.h"
#include "frame/GameStartup.h"

bool BootGame(eng::Runtime& runtime) {
    GameStartup::RegisterTypes();
    // Headless frames are stepped, not timed: the outside lookups answer by frames too.
    if (runtime.IsHeadless()) GameStartup::SettleLookupsEachFrame(runtime.GetEngine());
    return GameStartup::LoadBootScene();
}
