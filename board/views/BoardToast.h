#pragma once
/// The board's message toasts: plain texts of the General table, and texts at a world position.
#include <string>
#include <string_view>

#include "engine/base/Math.h"

class BoardToast {
public:
    /// Sort order of the board's message toasts.
    static constexpr int MESSAGE_ORDER = 10;

    /// A plain toast with the General text of the key.
    static void ShowMessage(std::string_view key, int order = MESSAGE_ORDER);
    /// A toast with a ready text at a world position, without background.
    static void ShowAt(std::string text, eng::Vec3 worldPos, int order);
};
