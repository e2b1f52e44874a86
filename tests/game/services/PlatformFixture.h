/*
 * Connects the static platform services to fakes before each test and clears them again
 * afterwards. The constructor resets the services, installs the three probes and the network
 * config, and only then creates the harness and loads an empty scene. A test picks the network's
 * answers with Online or Offline and moves time on with the step helpers.
 */
#pragma once
/// Runs the platform services headless with fresh SDK stand-ins, in-process network probes and reset statics.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/FakeProbes.h"
#include "engine/net/NetProbes.h"
#include "engine/testing/Harness.h"
#include "sdk/Sdk.h"
#include "services/ADS.h"
#include "services/ADSCallback.h"
#include "services/Analysis.h"
#include "services/Executor.h"
#include "services/InterstitialCondition.h"
#include "services/Monetization.h"
#include "services/NetworkConfigSO.h"
#include "services/NetworkConnectionManager.h"
#include "services/NetworkEvent.h"
#include "services/NetworkManager.h"
#include "services/PlatformAppMetricsSO.h"
#include "services/PlatformAttributionSO.h"
#include "services/PlatformGameMetricsSO.h"
#include "services/PlatformMediationSO.h"
#include "services/PlatformSdkSettings.h"

class PlatformFixture : public ::testing::Test {
protected:
    static constexpr const char* SCENE = "PlatformServicesTest";
    // The config and the answer set in Online share this constant, as the fake client's answer is
    // registered for this very address.
    static constexpr const char* PAGE = "http://127.0.0.1:9/ok";
    static constexpr const char* HOST = "127.0.0.1";

    // The fakes below have default initialisers, so they already exist when this body runs; the
    // harness does not until it is made here.
    PlatformFixture() {
        ResetStatics();
        sdk::Sdk::Reset();
        eng::NetProbes::SetReachability(reachability);
        eng::NetProbes::SetHttp(http);
        eng::NetProbes::SetPing(pinger);
        NetworkConfigSO::SetInstance(NetworkConfigSO::FromJson(eng::Json{
            {"httpUrls", {PAGE}}, {"httpTimeout", 1}, {"pingHosts", {HOST}}, {"pingTimeout", 500}}));
        h = std::make_unique<eng::Harness>();
        // Registrations outlive a single fixture, so later tests in the same process find the name
        // taken and skip this.
        if (!eng::SceneManager::IsRegistered(SCENE)) eng::SceneManager::Register(SCENE, [](eng::Scene&) {});
        // An ASSERT cannot be used in a constructor because it returns from the function, hence
        // EXPECT.
        EXPECT_TRUE(h->LoadScene(SCENE));
    }
    ~PlatformFixture() override {
        ResetStatics();
        h.reset();
        sdk::Sdk::Reset();
        // These three network classes are not part of ResetStatics, so this is the only place that
        // clears them between tests.
        NetworkManager::ResetForTests();
        NetworkConnectionManager::ResetForTests();
        NetworkEvent::ResetForTests();
        NetworkConfigSO::SetInstance(nullptr);
        eng::NetProbes::ResetForTests();
        eng::Resources::UnloadAll();
    }

    static void ResetStatics() {
        ADS::ResetForTests();
        ADSCallback::ResetForTests();
        Analysis::ResetForTests();
        Executor::ResetForTests();
        Monetization::ResetForTests();
        PlatformSdkSettings::ResetForTests();
        PlatformAppMetricsSO::ResetForTests();
        PlatformMediationSO::ResetForTests();
        PlatformGameMetricsSO::ResetForTests();
        PlatformAttributionSO::ResetForTests();
        // This static is set by hand; a value left by one test would shift the interstitial
        // interval in the next.
        InterstitialCondition::RemainTime = 0;
    }

    /// Every probe of a network check answers that the network is there.
    void Online() {
        reachability->Set(eng::NetworkReachability::LAN);
        http->Respond(PAGE, eng::HttpResult::Success, 200);
        pinger->Respond(HOST, 1);
    }
    // Only reachability changes: page and ping answers given by an earlier Online stay in place.
    void Offline() { reachability->Set(eng::NetworkReachability::NotReachable); }

    void Step(int frames = 1) { h->Step(frames); }
    /// Steps until `done` holds, at most `seconds` of frames.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        // Counts 60 frames to a second and adds one against truncation, so 5 seconds allow 301
        // frames.
        return h->StepUntil(done, int(seconds * 60) + 1);
    }
    // Adding 0.5 rounds to the nearest frame: 0.1 seconds become 6 frames even if the product
    // falls slightly below 6.
    void StepFor(double seconds) { h->Step(int(seconds * 60 + 0.5)); }
    static double Now() { return eng::Time::TimeSinceStart(); }

    sdk::SdkStandIns& StandIns() { return sdk::Sdk::StandIns(); }
    eng::LogCapture& Logs() { return h->Logs(); }

    // Held as shared pointers because NetProbes is given the same objects; a test can change an
    // answer here after the setup.
    std::shared_ptr<eng::FakeReachability> reachability = std::make_shared<eng::FakeReachability>();
    std::shared_ptr<eng::FakeHttpClient> http = std::make_shared<eng::FakeHttpClient>();
    std::shared_ptr<eng::FakePinger> pinger = std::make_shared<eng::FakePinger>();
    std::unique_ptr<eng::Harness> h;
};
