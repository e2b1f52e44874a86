/*
 * Registers the SDK start-up asset classes, loads their shipped files and builds an SDK's object
 * from a JSON template. Registering and loading hand the call on to the same four classes in the
 * same order, so a further asset class needs a line in both lists.
 */
#include "services/platform/PlatformServiceSO.h"

#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/base/Json.h"
#include "engine/core/GameObject.h"
#include "services/platform/PlatformAppMetricsSO.h"
#include "services/platform/PlatformAttributionSO.h"
#include "services/platform/PlatformGameMetricsSO.h"
#include "services/platform/PlatformMediationSO.h"

void PlatformServiceSO::RegisterTypes() {
    PlatformAppMetricsSO::RegisterType();
    PlatformMediationSO::RegisterType();
    PlatformGameMetricsSO::RegisterType();
    PlatformAttributionSO::RegisterType();
}

void PlatformServiceSO::LoadShippedAssets() {
    PlatformAppMetricsSO::LoadShipped();
    PlatformMediationSO::LoadShipped();
    PlatformGameMetricsSO::LoadShipped();
    PlatformAttributionSO::LoadShipped();
}

eng::GameObject* PlatformServiceSO::InstantiateTemplate(std::string_view templatePath,
                                                        const std::string& instanceName) {
    auto text = eng::Resources::LoadText(templatePath);
    // A missing text becomes a default parse error, so an absent file, broken JSON and a template
    // that builds nothing all reach the one null check and log the same error.
    auto json =
        text ? eng::ParseJson(text->Text()) : eng::Result<eng::Json, eng::JsonError>(eng::JsonError{});
    eng::GameObject* instance =
        json ? eng::Prefabs::InstantiateEntry(json.Value(), nullptr, templatePath) : nullptr;
    if (!instance) {
        eng::Log::ErrorF("{} 프리팹을 찾을 수 없습니다.", templatePath);
        return nullptr;
    }
    instance->SetName(instanceName);
    eng::GameObject::DontDestroyOnLoad(instance);
    return instance;
}
