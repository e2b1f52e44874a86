#pragma once
/// A popup part's open and close animation strategy; a request made while one of its animations plays is
/// dropped without a report.
#include <functional>

namespace eng {
class Transform;
}

class ITweenAction {
public:
    virtual ~ITweenAction() = default;
    /// Records the part's rest pose and puts it where the open animation starts.
    virtual void TweenSet(eng::Transform& transform) = 0;
    virtual void PlayTween(std::function<void()> complete) = 0;
    virtual void CloseTween(std::function<void()> complete) = 0;
    /// Ends the running animation where it is, without its report; the strategy stays marked as playing.
    virtual void KillCurrentSequence() = 0;
    /// Jumps the running animation to its end, which reports it.
    virtual void CompleteCurrentSequence() = 0;
    virtual bool IsPlaying() const = 0;
};
