#pragma once
/// Which panel the loading overlay shows.
#include <cstdint>

enum class LoadingType : uint8_t {
    None = 0,
    Splash = 1,
    Transition = 2,
    IAPProcess = 3,
    ChapterComplete = 4
};
