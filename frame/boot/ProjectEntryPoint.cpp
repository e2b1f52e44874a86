/*
 * Fetches the workflow module from the registry and awaits its run. A missing registry, a missing
 * module and a false result are logged and end the task normally; exceptions go on to the awaiter.
 */
#include "frame/boot/ProjectEntryPoint.h"

#include <exception>

#include "engine/base/Log.h"
#include "frame/boot/MProjectWorkflowSO.h"
#include "frame/boot/ProjectModules.h"

eng::Task<> ProjectEntryPoint::StartAsync(eng::CancellationToken cancellation) {
    try {
        if (cancellation.IsCancellationRequested()) co_return;
        std::shared_ptr<MProjectWorkflowSO> module =
            _projectModules ? _projectModules->GetModule<MProjectWorkflowSO>() : nullptr;
        if (!module) {
            eng::Log::Error("Project Workflow Module is Null");
            co_return;
        }
        if (!co_await module->ExecuteAsync()) eng::Log::Error("Project Workflow Execute Fail");
    } catch (const eng::OperationCanceledException&) {
        // A cancellation is passed on without an error line.
        throw;
    } catch (const std::exception& e) {
        eng::Log::ErrorF("ProjectEntryPoint Error Exception Catch : {}", e.what());
        throw;
    }
}
