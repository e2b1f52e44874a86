/*
 * Sorts the configured steps into a second list and awaits that list step by step.
 * ConfigureInitialize has to run before ExecuteAsync: until then there is no sorted list, and the
 * run only warns and reports success. Steps set later take effect with the next
 * ConfigureInitialize. A cancellation passes through to the awaiter, while any other
 * std::exception from a step becomes a false result.
 */
#include "frame/boot/MProjectWorkflowSO.h"

#include <algorithm>
#include <exception>

#include "engine/assets/SettingsTypes.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"

void MProjectWorkflowSO::ConfigureInitialize() {
    std::vector<std::shared_ptr<ProjectWorkflowSO>> sorted;
    for (const auto& step : _projectWorkflows)
        if (step) sorted.push_back(step);
    auto order = [](const std::shared_ptr<ProjectWorkflowSO>& step) {
        std::optional<WorkflowAttribute> attribute = step->Workflow();
        return attribute ? attribute->Order : WorkflowAttribute::UNSET_ORDER;
    };
    // Orders 3, none and 0 are sorted as 0, 3, 255; steps of equal order keep their list order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const auto& a, const auto& b) { return order(a) < order(b); });
    _sortedWorkflow = std::move(sorted);
}

eng::Task<bool> MProjectWorkflowSO::ExecuteAsync() {
    const std::string name(Name());
    if (!_sortedWorkflow || _sortedWorkflow->empty()) {
        eng::Log::WarningF("[{}] Workflow이 정의되어 있지 않습니다.", name);
        co_return true;
    }
    // A copy: the run holds its steps even if the module is configured again meanwhile.
    const std::vector<std::shared_ptr<ProjectWorkflowSO>> steps = *_sortedWorkflow;
    bool succeeded = false;
    for (const auto& step : steps) {
        const std::string className(step->ClassName());
        bool threw = false;
        try {
            succeeded = co_await step->FlowAsync();
        } catch (const eng::OperationCanceledException&) {
            // Caught ahead of std::exception, so a cancelled run is not logged as a failed step.
            throw;
        } catch (const std::exception& e) {
            eng::Log::Exception(className, e);
            threw = true;
        }
        if (threw) {
            eng::Log::ErrorF("[{}] 워크플로우 실행 중 예외 발생: {}", name, className);
            co_return false;
        }
        if (!succeeded) {
            eng::Log::ErrorF("[{}] 워크플로우 실행 실패: {}", name, className);
            break;
        }
        // The frame's gap also follows the last step, so a successful result arrives one frame
        // after that step ends.
        co_await eng::NextFrame();
    }
    co_return succeeded;
}

std::shared_ptr<MProjectWorkflowSO> MProjectWorkflowSO::FromJson(const eng::Json& json,
                                                                 const std::string& source) {
    auto module = std::make_shared<MProjectWorkflowSO>();
    module->_projectWorkflows = ReadAssets<ProjectWorkflowSO>(json, "projectWorkflows", source);
    for (const auto& step : module->_projectWorkflows)
        if (step) step->OnEnable();
    return module;
}

void MProjectWorkflowSO::RegisterType() {
    eng::SettingsTypes::Register(TYPE_NAME, [](const eng::Json& json, const std::string& source) {
        return std::shared_ptr<eng::SettingsAsset>(FromJson(json, source));
    });
}
