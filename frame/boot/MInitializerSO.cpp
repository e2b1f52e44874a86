/*
 * Reads a prefab key and a switch from JSON, and at configuration time creates the object that
 * carries the start-up on.
 */
#include "frame/boot/MInitializerSO.h"

#include "engine/assets/Prefabs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

void MInitializerSO::ConfigureInitialize() {
    if (!_autoInitialize) return;
    // Checked before instantiating so that an unset key and an unknown prefab both end in a logged
    // error.
    if (_initializeScope.empty() || !eng::Prefabs::GetTemplate(_initializeScope)) {
        eng::Log::ErrorF(
            "[{}] 초기화 템플릿이 설정되지 않았습니다. (Initializer template is not set in module '{}')",
            Name(), Name());
        return;
    }
    // Renames the copy only; the template keeps its name.
    if (eng::GameObject* copy = eng::Prefabs::Instantiate(_initializeScope))
        copy->SetName(std::string(Name()));
}

std::shared_ptr<MInitializerSO> MInitializerSO::FromJson(const eng::Json& json, const std::string&) {
    auto module = std::make_shared<MInitializerSO>();
    module->_initializeScope = eng::JsonGet(json, "initializeScope", "");
    module->_autoInitialize = eng::JsonGet(json, "autoInitialize", module->_autoInitialize);
    return module;
}
