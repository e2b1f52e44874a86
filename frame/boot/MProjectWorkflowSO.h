#pragma once
/// The workflow module: the start-up steps, sorted by their workflow order when configured, and the run that
/// awaits them one after the other, one frame apart.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Json.h"
#include "frame/boot/BaseProjectModuleSO.h"
#include "frame/boot/ProjectWorkflowSO.h"

/// Main thread only.
class MProjectWorkflowSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MProjectWorkflowSO";

    std::string_view Name() const override { return "Workflow"; }
    ProjectModuleAttribute ModuleAttribute() const override { return {"Project Workflow", true, 990}; }
    /// Sorts the steps by order, ascending and stable; a step class without order sorts as 255.
    void ConfigureInitialize() override;
    /// Runs the sorted steps; false when a step yields false or throws (the later steps do not run).
    eng::Task<bool> ExecuteAsync();

    const std::vector<std::shared_ptr<ProjectWorkflowSO>>& ProjectWorkflows() const {
        return _projectWorkflows;
    }
    void SetProjectWorkflows(std::vector<std::shared_ptr<ProjectWorkflowSO>> steps) {
        _projectWorkflows = std::move(steps);
    }
    /// None until configured.
    const std::optional<std::vector<std::shared_ptr<ProjectWorkflowSO>>>& SortedWorkflow() const {
        return _sortedWorkflow;
    }

    /// {"projectWorkflows": [step, ...]}, each step a path, an object or null; every loaded step runs its
    /// order check.
    static std::shared_ptr<MProjectWorkflowSO> FromJson(const eng::Json& json, const std::string& source);
    static void RegisterType();

private:
    std::vector<std::shared_ptr<ProjectWorkflowSO>> _projectWorkflows;
    std::optional<std::vector<std::shared_ptr<ProjectWorkflowSO>>> _sortedWorkflow;
};
