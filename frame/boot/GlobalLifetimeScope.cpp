#include "frame/boot/GlobalLifetimeScope.h"

#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "frame/boot/MGlobalInjectableSO.h"
#include "frame/boot/ProjectModules.h"

void GlobalLifetimeScope::Awake() {
    _root = this;
    Configure(_cachedBuilder);
}

void GlobalLifetimeScope::Configure(eng::ContainerBuilder& builder) {
    GetGameObject()->SetName(OBJECT_NAME);
    // Loading the registry loads every asset it refers to: the step assets check their orders then and the
    // SDK start-up assets register themselves.
    _projectModules = eng::Resources::Load<ProjectModules>(ProjectModules::RESOURCE_PATH);
    if (!_projectModules) {
        eng::Log::Error(
            "Project Modules 에셋을 Resources 폴더에서 찾을 수 없습니다. 패키지나 어셈블리 내의 Resources "
            "폴더도 확인하세요.");
        return;
    }
    builder.RegisterInstance(_projectModules);
    if (auto injectables = _projectModules->GetModule<MGlobalInjectableSO>())
        injectables->ConfigureRegister(builder);
}

void GlobalLifetimeScope::Start() {
    if (_projectModules) _projectModules->ConfigureInitialize();
}
