#include "app/GameBoot.h"

#include "board/scene/GameScene.h"
#include "engine/assets/Assets.h"
#include "engine/runtime/Runtime.h"
#include "frame/boot/GameStartup.h"
#include "hud/UI_GameBottom.h"
#include "meta/MetaScene.h"
#include "services/platform/PlatformSetup.h"

void PrepareBoot(eng::Runtime& runtime) {
    runtime.SetEarlyStart([] { eng::Assets::PrefetchAtlases(GameStartup::BASE_LABEL); });
}

bool BootGame(eng::Runtime& runtime) {
    GameStartup::RegisterTypes();
    // Presenters, offline check, SDK keys and products before any start-up module asks for them.
    ConfigureDesktopPlatform(runtime.IsHeadless());
    // Headless frames are stepped, not timed: the outside lookups answer by frames too.
    if (runtime.IsHeadless()) GameStartup::SettleLookupsEachFrame(runtime.GetEngine());
    return GameStartup::LoadBootScene();
}

void SkipTutorials() {
    GameScene::makeTutorial = {};
    MetaScene::makeTutorial = {};
    UI_InventoryButton::isInventoryUnlocked = {};
}
