#pragma once
/// Runs the platform services headless with fresh SDK stand-ins, in-process network probes and reset statics.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "services/ads/InterstitialCondition.h"
#include "services/network/NetworkConnectionManager.h"
#include "services/network/NetworkEvent.h"
#include "services/network/NetworkManager.h"
#include "tests/game/GameTestSupport.h"

class PlatformFixture : public GameServicesFixture {
protected:
    static constexpr const char* SCENE = "PlatformServicesTest";

    PlatformFixture() {
        InstallNetworkFakes();
        h = std::make_unique<eng::Harness>();
        if (!eng::SceneManager::IsRegistered(SCENE)) eng::SceneManager::Register(SCENE, [](eng::Scene&) {});
        EXPECT_TRUE(h->LoadScene(SCENE));
    }
    ~PlatformFixture() override { EndWorld(); }

    /// Every probe of a network check answers that the network is there.
    void Online() {
        reachability->Set(eng::NetworkReachability::LAN);
        http->Respond(PAGE, eng::HttpResult::Success, 200);
        pinger->Respond(HOST, 1);
    }
    void Offline() { reachability->Set(eng::NetworkReachability::NotReachable); }

    void Step(int frames = 1) { h->Step(frames); }
    static double Now() { return eng::Time::TimeSinceStart(); }
};
