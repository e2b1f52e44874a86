/*
 * Holds this loading flow until the localization manager exists and is initialised, then advances
 * one loading step; the wait has no timeout.
 */
#include "frame/LocalizationInitializer.h"

#include "engine/async/FrameWaits.h"
#include "frame/LocalizationManager.h"
#include "frame/Main.h"
#include "frame/MainInitializer.h"

eng::Task<bool> LocalizationInitializer::FlowAsync() {
    co_await eng::WaitUntil([] {
        LocalizationManager* locale = Main::Locale();
        return locale && locale->IsInitialized();
    });
    MainInitializer::AdvanceLoadingStep();
    co_return true;
}
