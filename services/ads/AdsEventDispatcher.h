#pragma once
/// The hidden per-frame component that drains the ad layer's frame-loop queue.
#include "engine/core/Component.h"

/// Lives on the hidden object "AdsEventDispatcher", kept across scene loads.
class AdsEventDispatcher final : public eng::Component {
public:
    static constexpr const char* OBJECT_NAME = "AdsEventDispatcher";

protected:
    void Update() override;
};
