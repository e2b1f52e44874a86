#pragma once
/// The injectables module: assets that add their services to the root scope's registrations when it builds.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Json.h"
#include "engine/core/ContainerBuilder.h"
#include "frame/boot/BaseInjectableSO.h"
#include "frame/boot/BaseProjectModuleSO.h"

class MGlobalInjectableSO : public BaseProjectModuleSO {
public:
    static constexpr const char* TYPE_NAME = "MGlobalInjectableSO";

    std::string_view Name() const override { return "Global Injectable"; }
    ProjectModuleAttribute ModuleAttribute() const override {
        return {"Global Injectable [ContainerBuilder]"};
    }
    void ConfigureInitialize() override {}
    /// Lets every injectable register, in list order; empty entries are skipped.
    void ConfigureRegister(eng::ContainerBuilder& builder);

    const std::vector<std::shared_ptr<BaseInjectableSO>>& Injectables() const { return _injectables; }
    void SetInjectables(std::vector<std::shared_ptr<BaseInjectableSO>> injectables) {
        _injectables = std::move(injectables);
    }

    /// {"injectables": [asset, ...]}, each a path, an object or null; an entry that is no injectable is
    /// logged and left empty.
    static std::shared_ptr<MGlobalInjectableSO> FromJson(const eng::Json& json, const std::string& source);

private:
    std::vector<std::shared_ptr<BaseInjectableSO>> _injectables;
};
