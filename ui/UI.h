#pragma once
/// Base of every screen element: finds its parts once, on its first activation or first use, and carries the
/// key of the pool it was made for.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "frame/assets/IPoolable.h"

/// Every class deriving UI declares its own TYPE_NAME (the class name): prefabs, pools and the popup manager
/// know classes by it.
class UI : public eng::Component, public IPoolable {
public:
    static constexpr std::string_view TYPE_NAME = "UI";

    /// The pool key: the name of the template the pool made this element from; empty when never pooled.
    const std::string& PoolKey() const override { return _poolKey; }
    void SetPoolKey(std::string key) override { _poolKey = std::move(key); }
    /// Runs before the popup manager hands the element back to its pool.
    void OnRelease() override {}
    /// Whether a canvas on the object makes its first child the layout rectangle.
    virtual bool IsCanvas() const { return true; }

    /// Does its work on the first call only and answers true then; overrides call it first and do their own
    /// set-up only when it answered true.
    virtual bool Initialize();
    bool IsInitialized() const { return _isInitialized; }
    /// The layout rectangle (the first child's under a canvas of its own), once initialised.
    eng::RectTransform* LayoutRect() const { return _rect; }

    /// Shows a rewarded ad; on a reward runs callback (when given) and counts one watched ad.
    void ShowAds(std::function<void()> callback);

protected:
    void OnEnable() override { Initialize(); }
    bool WantsUpdate() const override { return false; }

    eng::RectTransform* _rect = nullptr;

private:
    bool _isInitialized = false;
    std::string _poolKey;
};

/// The class name a UI type declares.
template <class T> constexpr std::string_view UiTypeName() {
    return T::TYPE_NAME;
}
