/*
 * Reads a list of injectable assets and, when the root scope is built, passes its builder to each
 * in turn, so services are registered in the file's order.
 */
#include "frame/boot/MGlobalInjectableSO.h"

void MGlobalInjectableSO::ConfigureRegister(eng::ContainerBuilder& builder) {
    for (const auto& injectable : _injectables)
        if (injectable) injectable->ConfigureRegister(builder);
}

std::shared_ptr<MGlobalInjectableSO> MGlobalInjectableSO::FromJson(const eng::Json& json,
                                                                   const std::string& source) {
    auto module = std::make_shared<MGlobalInjectableSO>();
    module->_injectables = ReadAssets<BaseInjectableSO>(json, "injectables", source);
    return module;
}
