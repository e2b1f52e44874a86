#pragma once
/// The device module: screen sleep, vertical sync, target frame rate and multi-touch for the whole run.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Json.h"
#include "frame/boot/BaseProjectModuleSO.h"

/// Frames per second.
enum class TargetFrameRate : int { Rate30 = 30, Rate60 = 60, Rate90 = 90, Rate120 = 120 };

class MDeviceSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MDeviceSO";

    std::string_view Name() const override { return "Device"; }
    ProjectModuleAttribute ModuleAttribute() const override { return {"Device Setting", true, 900}; }
    /// Applies the four settings (Main sets 60 frames per second again when it starts).
    void ConfigureInitialize() override;

    bool ScreenNeverSleep() const { return _screenNeverSleep; }
    int VSyncCount() const { return _vSyncCount; }
    TargetFrameRate FrameRate() const { return _targetFrameRate; }
    bool MultiTouchEnabled() const { return _multiTouchEnabled; }

    /// {"screenNeverSleep", "vSyncCount", "targetFrameRate": "Rate30" | "Rate60" | "Rate90" | "Rate120",
    /// "multiTouchEnabled"}; missing or unknown values keep their defaults.
    static std::shared_ptr<MDeviceSO> FromJson(const eng::Json& json, const std::string& source);

private:
    bool _screenNeverSleep = true;
    int _vSyncCount = 0;
    TargetFrameRate _targetFrameRate = TargetFrameRate::Rate60;
    bool _multiTouchEnabled = false;
};
