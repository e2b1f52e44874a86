#pragma once
/// Named floats an image or sprite hands to its draws; "_FillAmount" drives the reveal look.
#include "engine/base/Log.h"

#include <string_view>

namespace eng {

class Material {
public:
    /// 0 = greyed, unrevealed look; 1 = normal.
    static constexpr std::string_view FILL_AMOUNT = "_FillAmount";

    static bool HasFloat(std::string_view name) { return name == FILL_AMOUNT; }
    /// Unknown names are logged and ignored.
    void SetFloat(std::string_view name, float value) {
        if (name == FILL_AMOUNT)
            _fillAmount = value;
        else
            Log::WarningF("Material has no float '{}'", name);
    }
    /// Unknown names give 0.
    float GetFloat(std::string_view name) const { return name == FILL_AMOUNT ? _fillAmount : 0.0f; }
    float FillAmount() const { return _fillAmount; }

private:
    float _fillAmount = 1;
};

} // namespace eng
