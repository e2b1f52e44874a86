#pragma once
/// The game-metrics SDK's settings component on its scene object: makes the SDK's start call.
#include "engine/core/Component.h"

class GameMetricsSdkComponent final : public eng::Component {
public:
    static constexpr const char* TYPE_NAME = "GameMetricsSdkComponent";

    void StartSdk();

    /// Makes the component readable from object templates; repeated calls do nothing.
    static void RegisterType();

protected:
    bool WantsUpdate() const override { return false; }
};
