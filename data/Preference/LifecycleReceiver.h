#pragma once
/// The preference store's component on its hidden persistent object: saves the marked files when the
/// application loses focus and lends its life to the auto-save routine.
#include "data/Preference/PreferenceController.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Component.h"

namespace Halvmark::Preference {

class PreferenceController::LifecycleReceiver : public eng::Component {
public:
    /// Cancelled when the receiver is destroyed: routines running on it stop then.
    eng::CancellationToken LifeToken() const { return _life.Token(); }

protected:
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    eng::CancellationSource _life;
};

} // namespace Halvmark::Preference
