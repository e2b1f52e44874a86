/*
 * Reads the device settings from JSON over the class's defaults and later applies them to the
 * renderer, the clock and the input.
 */
#include "frame/boot/MDeviceSO.h"

#include <array>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

void MDeviceSO::ConfigureInitialize() {
    eng::Runtime* runtime = eng::Runtime::Current();
    // Without a runtime or renderer only vertical sync and the sleep setting are skipped; frame
    // rate and multi-touch still apply.
    if (eng::Renderer* renderer = runtime ? runtime->GetRenderer() : nullptr) {
        // The count acts as a switch: 1 and 2 both turn sync on, 0 turns it off.
        renderer->SetVsync(_vSyncCount > 0);
        renderer->SetNeverSleep(_screenNeverSleep);
    }
    // The enumerator's value is the rate itself, so Rate90 passes 90.
    eng::Time::SetTargetFrameRate(int(_targetFrameRate));
    eng::Input::SetMultiTouch(_multiTouchEnabled);
}

std::shared_ptr<MDeviceSO> MDeviceSO::FromJson(const eng::Json& json, const std::string& source) {
    auto module = std::make_shared<MDeviceSO>();
    module->_screenNeverSleep = eng::JsonGet(json, "screenNeverSleep", module->_screenNeverSleep);
    module->_vSyncCount = eng::JsonGet(json, "vSyncCount", module->_vSyncCount);
    module->_multiTouchEnabled = eng::JsonGet(json, "multiTouchEnabled", module->_multiTouchEnabled);
    static constexpr std::array<std::pair<std::string_view, TargetFrameRate>, 4> RATES{{
        {"Rate30", TargetFrameRate::Rate30},
        {"Rate60", TargetFrameRate::Rate60},
        {"Rate90", TargetFrameRate::Rate90},
        {"Rate120", TargetFrameRate::Rate120},
    }};
    if (const eng::Json* rate = eng::JsonFind(json, "targetFrameRate")) {
        // Only the listed names match: "Rate120" sets 120, while the number 120 is warned about
        // and leaves Rate60. A missing key keeps the default silently.
        bool known = false;
        for (const auto& [name, value] : RATES)
            if (rate->is_string() && rate->get<std::string>() == name) {
                module->_targetFrameRate = value;
                known = true;
            }
        if (!known)
            eng::Log::WarningF("[MDeviceSO] {}: unknown targetFrameRate {}", source, eng::DumpJson(*rate));
    }
    return module;
}
