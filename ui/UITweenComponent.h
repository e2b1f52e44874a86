#pragma once
/// Marks an animated part of a popup: which animation it plays and after what delay within the popup's open
/// and close sequences.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "ui/ITweenAction.h"
#include "ui/TweenType.h"

class UITweenComponent final : public eng::Component {
public:
    static constexpr std::string_view TYPE_NAME = "UITweenComponent";

    TweenType GetTweenType() const { return _tweenType; }
    /// Template setting; takes effect when the component first wakes.
    void SetTweenType(TweenType type) { _tweenType = type; }
    /// Seconds after the popup's open or close starts.
    float Delay() const { return _delay; }
    void SetDelay(float seconds) { _delay = seconds; }
    /// The strategy: none until the component first became active.
    ITweenAction* Action() const { return _tweenAction.get(); }

    /// Sets the part up and plays its open animation; onComplete runs when it ends. Nothing without strategy.
    void PlayTween(std::function<void()> onComplete);
    /// Plays the close animation; onComplete runs when it ends. Nothing without strategy.
    void CloseTween(std::function<void()> onComplete);
    /// Jumps a running animation to its end.
    void CompleteTween();

    /// Raised each time an open or close animation of this part ends.
    eng::Event<> OnTweenComplete;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    TweenType _tweenType = TweenType::Popup;
    float _delay = 0;
    std::unique_ptr<ITweenAction> _tweenAction;
};
