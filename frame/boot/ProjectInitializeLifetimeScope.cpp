/*
 * Hands the root scope's registry to the entry point and ties the run to this component's life.
 * Without a root scope the registry is null.
 */
#include "frame/boot/ProjectInitializeLifetimeScope.h"

#include "frame/boot/GlobalLifetimeScope.h"
#include "frame/boot/ProjectEntryPoint.h"
#include "frame/boot/ProjectModules.h"

// Defined here because deleting the entry point through its unique_ptr needs the complete type.
ProjectInitializeLifetimeScope::ProjectInitializeLifetimeScope() = default;
ProjectInitializeLifetimeScope::~ProjectInitializeLifetimeScope() = default;

void ProjectInitializeLifetimeScope::Start() {
    GlobalLifetimeScope* root = GlobalLifetimeScope::Root();
    _entryPoint =
        std::make_unique<ProjectEntryPoint>(root ? root->Registrations().Resolve<ProjectModules>() : nullptr);
    eng::Task<> run = _entryPoint->StartAsync(_life.Token());
    run.StopOn(_life.Token());
    run.Forget("ProjectEntryPoint");
}

void ProjectInitializeLifetimeScope::OnDestroy() {
    _life.Cancel();
}
