#pragma once
/// The plain fading overlay.
#include "frame/scenes/LoadingScreenBase.h"

class LoadingScreen : public LoadingScreenBase {
public:
    static constexpr const char* TYPE_NAME = "LoadingScreen";
};
