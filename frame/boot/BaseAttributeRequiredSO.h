#pragma once
/// Base of settings assets whose class must carry a given attribute: a class without it is logged when an
/// asset of it is enabled; the asset stays usable.
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/SettingsAsset.h"
#include "engine/base/Log.h"

/// TAttribute names itself in a NAME constant.
template <class TAttribute> class BaseAttributeRequiredSO : public eng::SettingsAsset {
public:
    /// The asset's class name as log lines give it.
    virtual std::string_view ClassName() const = 0;
    /// The class's attribute (inherited ones count); none when the class carries none.
    virtual std::optional<TAttribute> RequiredAttribute() const = 0;

    /// Run when the asset is loaded or enabled again.
    virtual void OnEnable() { CheckRequiredAttribute(); }

protected:
    void CheckRequiredAttribute() const {
        if (RequiredAttribute()) return;
        const std::string className(ClassName());
        eng::Log::ErrorF("[{}] {} 클래스에 필수 어트리뷰트 {}가 없습니다. 어트리뷰트를 추가하세요.",
                         TypeName().empty() ? className : TypeName(), className, TAttribute::NAME);
    }
};
