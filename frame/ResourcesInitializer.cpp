/*
 * Holds this loading flow until the resource manager exists and is initialised, then advances one
 * loading step; the wait has no timeout.
 */
#include "frame/ResourcesInitializer.h"

#include "engine/async/FrameWaits.h"
#include "frame/Main.h"
#include "frame/MainInitializer.h"
#include "frame/ResourceManager.h"

eng::Task<bool> ResourcesInitializer::FlowAsync() {
    co_await eng::WaitUntil([] {
        ResourceManager* resources = Main::Resource();
        return resources && resources->IsInitialized();
    });
    MainInitializer::AdvanceLoadingStep();
    co_return true;
}
