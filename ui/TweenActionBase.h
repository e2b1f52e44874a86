#pragma once
/// Base of the popup part animations: the part, its canvas group, the running sequence, the playing mark.
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "ui/ITweenAction.h"

namespace eng {
class CanvasGroup;
class GameObject;
} // namespace eng

class TweenActionBase : public ITweenAction {
public:
    void KillCurrentSequence() override;
    void CompleteCurrentSequence() override;
    bool IsPlaying() const override { return _isPlaying; }

protected:
    /// Whether an animation fades the part, and so cannot play once its canvas group is gone.
    enum class Fades { No, Yes };
    /// Adds an animation's steps to its fresh sequence; the group is null only for animations that do not
    /// fade.
    using Steps = std::function<void(const eng::SequenceHandle&, eng::Transform&, eng::CanvasGroup*)>;

    /// Remembers the part and makes it fully transparent through its canvas group (added when missing).
    void HidePart(eng::Transform& transform);
    eng::Transform* LiveTransform() const;
    /// Replaces the running sequence with a real-time one of `steps`, tied to the part's life. At its end the
    /// playing mark clears, `restore` puts the live part back (when given), then `complete` runs. Dropped
    /// while an animation plays; with the part (or the group it fades) gone, only `complete` runs, at once.
    void PlaySequence(std::function<void()> complete, Fades fades, const Steps& steps,
                      std::function<void(eng::Transform&)> restore = {});

private:
    eng::WeakRef<eng::GameObject> _object;
    eng::WeakRef<eng::CanvasGroup> _canvasGroup;
    eng::SequenceHandle _currentSequence;
    bool _isPlaying = false;
};
