#include "uimodule/components/EventBtn.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "uimodule/components/SoundWrapping.h"
#include "uimodule/utility/InputControlUtility.h"

namespace uimodule {

void EventBtn::Awake() {
    // Its scale animations act about its centre.
    if (auto* rect = GetComponent<eng::RectTransform>()) rect->SetPivot(_pivot);
}

void EventBtn::OnEnable() {
    _buttonId = fmt::format("btn_{}", GetGameObject()->GetInstanceID());
    _isProcessing = false;
}

void EventBtn::OnDisable() {
    _buttonId.clear();
    _isProcessing = false;
}

void EventBtn::OnPointerClick(eng::PointerEventData&) {
    if (!_enable || _globalButtonLocked || _isProcessing) return;
    // The module-wide time is taken only together with the button's own, so a press this button refuses
    // does not hold back the other buttons.
    const bool ownAccepts = InputControlUtility::WouldAccept(_buttonId, THROTTLE_TIME);
    const bool globalAccepts =
        !useGlobalButtonLock || InputControlUtility::WouldAccept(GLOBAL_BUTTON_LOCK_ID, THROTTLE_TIME);
    if (ownAccepts && globalAccepts) {
        if (useGlobalButtonLock) InputControlUtility::Throttle(GLOBAL_BUTTON_LOCK_ID, THROTTLE_TIME);
        InputControlUtility::Throttle(_buttonId, THROTTLE_TIME);
        _isProcessing = true;
        SoundWrapping::Click();
        PlayAction();
        return;
    }
    if (useVisualFeedback) PeekVisualFeedback();
}

void EventBtn::PeekVisualFeedback() {
    // A shake cut short would leave the button at a shaken scale; finishing it first restores the scale.
    if (eng::TweenManager* tweens = eng::TweenManager::Current()) tweens->KillByTarget(GetGameObject(), true);
    eng::Tweens::ShakeScale(GetTransform(), 0.1f, 0.05f, 3, 45, false);
}

void EventBtn::PlayAction() {
    if (eng::TweenManager* tweens = eng::TweenManager::Current()) tweens->KillByTarget(GetGameObject(), true);
    const eng::WeakRef<EventBtn> self(this);
    eng::Tweens::PunchScale(GetTransform(), {0.2f, 0.2f, 0}, 0.2f, 5, 0.5f).OnComplete([self] {
        EventBtn* button = self.Get();
        if (!button) return;
        button->onClickEvent.Invoke();
        button->onClickEvent.RemoveAllListeners();
        button->_isProcessing = false;
    });
}

} // namespace uimodule
