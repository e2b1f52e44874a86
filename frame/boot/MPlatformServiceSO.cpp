#include "frame/boot/MPlatformServiceSO.h"

#include "services/platform/PlatformServiceSO.h"

std::shared_ptr<MPlatformServiceSO> MPlatformServiceSO::FromJson(const eng::Json&, const std::string&) {
    PlatformServiceSO::LoadShippedAssets();
    return std::make_shared<MPlatformServiceSO>();
}
