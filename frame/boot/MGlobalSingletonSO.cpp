/*
 * Loads the listed singleton assets and enables them in order, so of two assets of one class the
 * later becomes its instance; the list keeps them alive.
 */
#include "frame/boot/MGlobalSingletonSO.h"

std::shared_ptr<MGlobalSingletonSO> MGlobalSingletonSO::FromJson(const eng::Json& json,
                                                                 const std::string& source) {
    auto module = std::make_shared<MGlobalSingletonSO>();
    module->_singletons = ReadAssets<BaseLockSO>(json, "singletons", source);
    for (const auto& singleton : module->_singletons)
        if (singleton) singleton->OnEnable();
    return module;
}
