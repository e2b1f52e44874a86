#pragma once
/// Base of the root component of each play scene: holds the scene's set-up back until its own scene is the
/// active one, then initialises once (an input event system, the current scene, the displayed currencies).
#include <functional>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Component.h"

class SceneBase : public eng::Component {
public:
    /// The name of the scene object that stands for the input event system, and of its template.
    static constexpr const char* EVENT_SYSTEM = "EventSystem";

    /// First call only (false afterwards): makes sure an event system exists, becomes the scene manager's
    /// current scene and lets the displayed values catch up with the saved ones. False as well when the event
    /// system's template is missing. Subclasses call it first and go on only when it returned true.
    virtual bool Initialize();
    bool IsInitialized() const { return _initialized; }

    /// Lets the displayed currencies catch up with the saved ones; set by the composition root, since the
    /// currencies are the ledger's.
    static inline std::function<void()> syncDisplayedCurrencies;

protected:
    /// Starts waiting for the scene to become active.
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    eng::Task<> WaitForActiveScene();

    bool _initialized = false;
    eng::CancellationSource _life;
};
