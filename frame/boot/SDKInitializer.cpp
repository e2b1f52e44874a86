/*
 * Starts the SDKs in list order, each awaited until it is ready or its waits run out before the
 * next begins. The loading step advances in both cases, so an SDK that fails cannot hold up the
 * boot for good. After the first SDK the advertising id is looked up and stored.
 */
#include "frame/boot/SDKInitializer.h"

#include <exception>
#include <stdexcept>

#include "engine/async/CompletionSource.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "frame/boot/MainInitializer.h"
#include "sdk/Sdk.h"
#include "services/platform/PlatformAppMetrics.h"
#include "services/platform/PlatformAttribution.h"
#include "services/platform/PlatformGameMetrics.h"
#include "services/platform/PlatformMediation.h"

std::vector<StartupSdk> SDKInitializer::DefaultSdks() {
    return {
        {"PlatformMediation", [] { PlatformMediation::Initialize(); },
         [] { return PlatformMediation::Initialized(); }},
        {"PlatformAppMetrics", [] { PlatformAppMetrics::Initialize(); },
         [] { return PlatformAppMetrics::Initialized(); }},
        {"PlatformAttribution", [] { PlatformAttribution::Initialize(); },
         [] { return PlatformAttribution::Initialized(); }},
        {"PlatformGameMetrics", [] { PlatformGameMetrics::Initialize(); },
         [] { return PlatformGameMetrics::Initialized(); }},
    };
}

eng::Task<bool> SDKInitializer::FlowAsync() {
    // A copy in the coroutine's frame: the reference to each entry is held across awaits and must
    // outlive a call to SetSdks.
    const std::vector<StartupSdk> sdks = _sdks ? *_sdks : DefaultSdks();
    for (size_t i = 0; i < sdks.size(); ++i) {
        const StartupSdk& sdk = sdks[i];
        if (!co_await WaitUntilWithRetry(sdk.initialize, sdk.isReady, sdk.name))
            eng::Log::WarningF("{} failed", sdk.name);
        MainInitializer::AdvanceLoadingStep();
        // The advertising id is read once the ad mediation has had its turn.
        if (i == 0) {
            std::string id = co_await GetAndroidGAID();
            // Also written after a failed lookup, so an id stored by an earlier run is then
            // replaced by the empty string.
            eng::KeyValueStore::SetString(KEY_AD_ID, id);
            eng::KeyValueStore::Save();
        }
    }
    co_return true;
}

eng::Task<bool> SDKInitializer::WaitUntilWithRetry(std::function<void()> initAction,
                                                   std::function<bool()> isReady, std::string sdkName) {
    int retry = 0;
    if (!isReady()) {
        eng::Log::InfoF("[{}] Initializing...", sdkName);
        if (initAction) initAction();
    }
    // The counter runs 0, 1, 2, so an SDK that never gets ready costs a little over 15 game
    // seconds.
    while (retry <= MAX_RETRY_COUNT) {
        double timer = 0;
        while (true) {
            // Tested before the first frame wait, so an SDK that is ready already costs no frame.
            if (isReady()) co_return true;
            co_await eng::NextFrame();
            timer += eng::Time::DeltaTime();
            if (timer > RETRRY_TIMEOUT) {
                eng::Log::WarningF("[{}] Attempt {} timed out. (Waiting...)", sdkName, retry + 1);
                break;
            }
        }
        // The time-out leaves the inner loop before its own test, so readiness reached in the last
        // frame is picked up here.
        if (isReady()) co_return true;
        ++retry;
    }
    co_return false;
}

eng::Task<std::string> SDKInitializer::GetAndroidGAID() {
    eng::Log::Info("[SDKInitializer] gaid run");
    std::string id;
    try {
        eng::CompletionSource<std::string> lookup;
        // The callback holds its own copy of the completion source, so an answer after the
        // time-out does not touch this coroutine's ended frame.
        sdk::Sdk::AdvertisingId().Fetch([lookup](const eng::Result<std::string>& result) mutable {
            if (result.Ok())
                lookup.TrySetResult(result.Value());
            else
                lookup.TrySetException(std::make_exception_ptr(std::runtime_error(result.ErrorText())));
        });
        std::function<bool()> answered = [lookup] { return lookup.IsCompleted(); };
        co_await eng::WaitUntil(answered, {}, GAID_TIMEOUT);
        // The lookup has completed by now: this await yields the id or rethrows the lookup's error
        // into the handlers below.
        id = co_await lookup.GetTask();
    } catch (const eng::OperationCanceledException&) {
        throw;
    } catch (const eng::TimeoutException&) {
        eng::Log::WarningF("[SDKInitializer] GAID fetch gave no answer within {} s", GAID_TIMEOUT);
        co_return std::string();
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[SDKInitializer] GAID fetch failed: {}", e.what());
        co_return std::string();
    }
    eng::Log::Info(id.empty() ? "[SDKInitializer] GAID: none found" : "[SDKInitializer] GAID: found");
    co_return id;
}
