#pragma once
/// A button with click protection: a per-button and a module-wide throttle of half a second, a processing
/// mark while an accepted press plays out, a module-wide lock that views release when they finish opening,
/// a shake for refused presses and a punch for accepted ones, after which its click event runs.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "uimodule/components/ClickEvent.h"

namespace uimodule {

class EventBtn : public eng::Component, public eng::IPointerClickHandler {
public:
    static constexpr std::string_view TYPE_NAME = "EventBtn";
    /// Throttle id shared by the buttons that use the module-wide lock.
    static constexpr const char* GLOBAL_BUTTON_LOCK_ID = "GlobalButtonLock";
    /// Minimum gap between accepted presses, per button and module-wide.
    static constexpr float THROTTLE_TIME = 0.5f;

    ClickEvent onClickEvent;
    /// Shake on a refused press.
    bool useVisualFeedback = true;
    /// Also throttle against every other button that uses it.
    bool useGlobalButtonLock = true;

    void EnableBtn(bool enable) { _enable = enable; }
    static void LockAllBtn() { _globalButtonLocked = true; }
    static void UnlockAllBtn() { _globalButtonLocked = false; }
    static bool IsLocked() { return _globalButtonLocked; }
    bool IsProcessing() const { return _isProcessing; }

    void OnPointerClick(eng::PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
    bool IsEnableBtn() const { return _enable && !_globalButtonLocked; }

private:
    void PeekVisualFeedback();
    void PlayAction();

    bool _enable = true;
    bool _isProcessing = false;
    /// "btn_{object's instance id}" while enabled.
    std::string _buttonId;
    eng::Vec2 _pivot{0.5f, 0.5f};
    static inline bool _globalButtonLocked = false;
};

} // namespace uimodule
