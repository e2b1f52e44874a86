/*
 * Starts the attribution SDK with the settings gathered by the setters, and registers a factory
 * that adds the component to template objects.
 */
#include "services/platform/AttributionSdkComponent.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "sdk/Sdk.h"

void AttributionSdkComponent::StartSdk() {
    // Hands over the settings as they stand, so the setters have to run first.
    sdk::Sdk::Attribution().Start(_settings);
}

void AttributionSdkComponent::RegisterType() {
    if (eng::ComponentRegistry::IsRegistered(TYPE_NAME)) return;
    eng::ComponentRegistry::Register(
        TYPE_NAME,
        [](eng::GameObject& go, const eng::Json& props, eng::PrefabContext& ctx) -> eng::Component* {
            eng::PropertyReader reader(props, ctx);
            return go.AddComponent<AttributionSdkComponent>();
        });
}
