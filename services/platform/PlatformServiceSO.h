#pragma once
/// Base of the SDK start-up settings assets, with the shared step of building an SDK's object.
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/SettingsAsset.h"

namespace eng {
class GameObject;
}

class PlatformServiceSO : public eng::SettingsAsset, public std::enable_shared_from_this<PlatformServiceSO> {
public:
    /// Loads the four shipped SDK start-up assets from "Platform/" and registers each as the instance of its
    /// class, as enabling a loaded asset does. Missing files are logged.
    static void LoadShippedAssets();
    /// Makes the four asset classes readable from settings files.
    static void RegisterTypes();

    /// Registers this asset as the instance of its class (what enabling a loaded asset does).
    virtual void Enable() = 0;

protected:
    /// The template at `templatePath` in the resources folder, built and kept across scene loads under
    /// `instanceName`; null (with the error "<path> 프리팹을 찾을 수 없습니다.") when there is none.
    static eng::GameObject* InstantiateTemplate(std::string_view templatePath,
                                                const std::string& instanceName);
};
