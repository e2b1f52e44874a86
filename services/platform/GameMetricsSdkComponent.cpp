/*
 * Starts the game-metrics SDK and registers a factory that adds the component to template objects.
 */
#include "services/platform/GameMetricsSdkComponent.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "sdk/Sdk.h"

void GameMetricsSdkComponent::StartSdk() {
    // Takes no settings, unlike the attribution component's start, so nothing has to be set
    // beforehand.
    sdk::Sdk::GameMetrics().Initialize();
}

void GameMetricsSdkComponent::RegisterType() {
    if (eng::ComponentRegistry::IsRegistered(TYPE_NAME)) return;
    eng::ComponentRegistry::Register(
        TYPE_NAME,
        [](eng::GameObject& go, const eng::Json& props, eng::PrefabContext& ctx) -> eng::Component* {
            eng::PropertyReader reader(props, ctx);
            return go.AddComponent<GameMetricsSdkComponent>();
        });
}
