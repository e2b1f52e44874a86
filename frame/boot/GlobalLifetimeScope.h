#pragma once
/// The root start-up scope of the boot scene: when it wakes it loads the module registry "Project Modules",
/// registers it and lets the injectable modules register their services; when it starts every module runs
/// its configuration step, in registry order.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ContainerBuilder.h"
#include "engine/core/Object.h"

class ProjectModules;

/// Main thread only; there is one per process, in the boot scene.
class GlobalLifetimeScope : public eng::Component {
public:
    static constexpr const char* TYPE_NAME = "GlobalLifetimeScope";
    static constexpr const char* OBJECT_NAME = "[GLOBAL LIFETIME SCOPE]";

    /// The registry this scope loaded; null when it was missing.
    const std::shared_ptr<ProjectModules>& Modules() const { return _projectModules; }
    /// The root scope's registrations, which child scopes resolve from.
    const eng::ContainerBuilder& Registrations() const { return _cachedBuilder; }
    /// The live root scope, or null.
    static GlobalLifetimeScope* Root() { return _root.Get(); }

protected:
    void Awake() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    static inline eng::WeakRef<GlobalLifetimeScope> _root;
    /// Registers the registry and the injectables' services.
    void Configure(eng::ContainerBuilder& builder);

    std::shared_ptr<ProjectModules> _projectModules;
    eng::ContainerBuilder _cachedBuilder;
};
