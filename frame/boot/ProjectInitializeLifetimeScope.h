#pragma once
/// The scope of the initializer template's copy: when it starts it makes the start-up entry point with the
/// root scope's registry and starts it.
#include <memory>

#include "engine/base/Cancellation.h"
#include "engine/core/Component.h"

class ProjectEntryPoint;

class ProjectInitializeLifetimeScope : public eng::Component {
public:
    static constexpr const char* TYPE_NAME = "ProjectInitializeLifetimeScope";

    ProjectInitializeLifetimeScope();
    ~ProjectInitializeLifetimeScope() override;

protected:
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    std::unique_ptr<ProjectEntryPoint> _entryPoint;
    eng::CancellationSource _life;
};
