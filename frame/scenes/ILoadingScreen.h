#pragma once
/// A self-contained fading overlay with a minimum display time.
#include <functional>

class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    virtual bool IsShowing() const = 0;
    virtual bool IsLoadingCompleted() const = 0;
    virtual void Show(std::function<void()> onCompleted) = 0;
    virtual void Hide(std::function<void()> onCompleted) = 0;
    /// The loading it covers is done: hides once the minimum display time has run (at once when immediately).
    virtual void NotifyLoadingCompleted(bool immediately, std::function<void()> onCompleted) = 0;
    virtual void SetConfig(float fadeInDuration, float fadeOutDuration, float minDisplayTime) = 0;
};
