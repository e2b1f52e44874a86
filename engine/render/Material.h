#pragma once
/// Named floats an image or sprite hands to its draws; "_FillAmount" drives the reveal look, which sweeps in
/// the material's reveal direction.
#include "engine/base/Log.h"

#include <cstdint>
#include <string_view>

namespace eng {

/// How the reveal look moves from the unrevealed (greyed) art to the normal art as "_FillAmount" goes 0..1:
/// a sweep across the drawn quad from one side (the revealed part is the normal art, the rest greyed), or a
/// uniform cross-fade of the whole quad.
enum class RevealDirection : uint8_t { BottomToTop, TopToBottom, LeftToRight, RightToLeft, Uniform };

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
    void SetFillAmount(float value) { _fillAmount = value; }
    RevealDirection Direction() const { return _direction; }
    void SetDirection(RevealDirection direction) { _direction = direction; }

private:
    float _fillAmount = 1;
    RevealDirection _direction = RevealDirection::BottomToTop;
};

} // namespace eng
