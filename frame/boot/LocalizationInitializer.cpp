/*
 * Holds the step open until Main has a localization manager that reports itself initialized,
 * fetching the manager afresh on every check because it may not exist at first.
 */
#include "frame/boot/LocalizationInitializer.h"

#include "engine/async/FrameWaits.h"
#include "frame/boot/MainInitializer.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"

eng::Task<bool> LocalizationInitializer::FlowAsync() {
    co_await eng::WaitUntil([] {
        LocalizationManager* locale = Main::Locale();
        return locale && locale->IsInitialized();
    });
    MainInitializer::AdvanceLoadingStep();
    co_return true;
}
