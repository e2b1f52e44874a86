#pragma once
/// The start-up entry point: runs the registry's workflow module once.
#include <memory>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"

class ProjectModules;

class ProjectEntryPoint {
public:
    explicit ProjectEntryPoint(std::shared_ptr<ProjectModules> projectModules)
        : _projectModules(std::move(projectModules)) {}

    /// Runs the workflow module of the registry; its failures are logged. An exception is logged and then
    /// ends the task.
    eng::Task<> StartAsync(eng::CancellationToken cancellation);

private:
    std::shared_ptr<ProjectModules> _projectModules;
};
