#pragma once
/// Base of settings assets that register services in the root scope when it builds.
#include "engine/assets/SettingsAsset.h"
#include "engine/core/ContainerBuilder.h"

class BaseInjectableSO : public eng::SettingsAsset {
public:
    /// Adds this asset's services to the root scope's registrations.
    virtual void ConfigureRegister(eng::ContainerBuilder& builder) = 0;
};
