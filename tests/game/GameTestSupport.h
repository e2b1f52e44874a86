#pragma once
/// Base of the platform service and boot fixtures: the network fakes and stepping helpers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/base/Log.h"
#include "engine/net/FakeProbes.h"
#include "engine/net/NetProbes.h"
#include "engine/testing/Harness.h"
#include "sdk/Sdk.h"
#include "services/ads/ADS.h"
#include "services/ads/ADSCallback.h"
#include "services/ads/Monetization.h"
#include "services/analytics/Analysis.h"
#include "services/network/Executor.h"
#include "services/network/NetworkConfigSO.h"
#include "services/platform/PlatformAppMetricsSO.h"
#include "services/platform/PlatformAttributionSO.h"
#include "services/platform/PlatformGameMetricsSO.h"
#include "services/platform/PlatformMediationSO.h"
#include "services/platform/PlatformSdkSettings.h"
#include "tests/game/TestWorld.h"

/// The derived fixture makes `h`; the test world resets the services.
class GameServicesFixture : public TestWorld {
protected:
    /// The page and host the network settings probe, answered by the in-process fakes.
    static constexpr const char* PAGE = "http://127.0.0.1:9/ok";
    static constexpr const char* HOST = "127.0.0.1";

    /// Points the engine's network probes at the fakes and the network settings at PAGE and HOST.
    void InstallNetworkFakes() {
        eng::NetProbes::SetReachability(reachability);
        eng::NetProbes::SetHttp(http);
        eng::NetProbes::SetPing(pinger);
        NetworkConfigSO::SetInstance(NetworkConfigSO::FromJson(eng::Json{
            {"httpUrls", {PAGE}}, {"httpTimeout", 1}, {"pingHosts", {HOST}}, {"pingTimeout", 500}}));
    }

    /// Steps until `done` holds, at most `seconds` of frames.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        return h->StepUntil(done, int(seconds * 60) + 1);
    }
    void StepFor(double seconds) { h->Step(int(seconds * 60 + 0.5)); }

    sdk::SdkStandIns& StandIns() { return sdk::Sdk::StandIns(); }
    eng::LogCapture& Logs() { return h->Logs(); }

    std::shared_ptr<eng::FakeReachability> reachability = std::make_shared<eng::FakeReachability>();
    std::shared_ptr<eng::FakeHttpClient> http = std::make_shared<eng::FakeHttpClient>();
    std::shared_ptr<eng::FakePinger> pinger = std::make_shared<eng::FakePinger>();
};
