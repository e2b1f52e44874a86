/*
 * Polls the resource manager until it reports itself initialized, taking a missing manager as not
 * ready yet, then counts one loading step.
 */
#include "frame/boot/ResourcesInitializer.h"

#include "engine/async/FrameWaits.h"
#include "frame/assets/ResourceManager.h"
#include "frame/boot/MainInitializer.h"
#include "frame/managers/Main.h"

eng::Task<bool> ResourcesInitializer::FlowAsync() {
    co_await eng::WaitUntil([] {
        ResourceManager* resources = Main::Resource();
        return resources && resources->IsInitialized();
    });
    MainInitializer::AdvanceLoadingStep();
    co_return true;
}
