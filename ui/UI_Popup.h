#pragma once
/// Base of every popup: a modal window with a canvas of its own at the sort order the popup manager hands
/// out, that plays the animations of its tween parts when it opens and closes and tells its opener.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "ui/TweenType.h"
#include "ui/UI.h"

namespace eng {
class Canvas;
class CanvasScaler;
} // namespace eng
class UITweenComponent;

class UI_Popup : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Popup";
    /// The child holding the popup's body.
    static constexpr std::string_view BODY = "Popup";

    bool Initialize() override;

    /// False: only one instance may be open; opening it again brings the open one to the front.
    virtual bool AllowDuplicate() const { return true; }
    /// Screen overlay, own sorting, scaled to the reference resolution, and disabled until the open starts.
    virtual void SetCanvas();
    /// The canvas sort order; only the popup manager calls it.
    virtual void SetOrder(int order);
    /// Runs once per opening when the open animations are complete, before OnOpenCompleted.
    virtual void OnOpenComplete() {}
    /// Plays the close animations, then hands the popup back to the popup manager. A close while the open
    /// animations run finishes them first; a close while closing does nothing.
    virtual void Close();

    /// Raised once when a close begins; handlers are dropped afterwards and at every new showing.
    eng::Event<>& OnClosed() { return _onClosed; }
    /// Raised once when the open animations of this showing are complete; dropped afterwards and at every new
    /// showing.
    eng::Event<>& OnOpenCompleted() { return _onOpenCompleted; }

    eng::Canvas* GetCanvas() const { return _canvas; }
    eng::CanvasScaler* Scaler() const { return _scaler; }
    TweenType GetTweenType() const { return _tweenType; }
    void SetTweenType(TweenType type) { _tweenType = type; }

    enum class State : uint8_t { Hidden, Opening, Open, Closing };
    State GetState() const { return _state; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    eng::Canvas* _canvas = nullptr;
    eng::CanvasScaler* _scaler = nullptr;
    TweenType _tweenType = TweenType::Popup;

private:
    struct Part {
        eng::WeakRef<UITweenComponent> component;
        eng::TweenHandle delayedCall;
        bool started = false;
        bool done = false;
    };

    void PlayOpenTweens();
    void StartPart(size_t index, uint64_t showing);
    void PartOpened(size_t index, uint64_t showing);
    void OpenFinished();
    /// Jumps every open animation of this showing to its end.
    void FinishOpen();
    void PlayCloseTweens();
    void PartClosed(uint64_t showing);
    void CloseFinished();
    std::vector<UITweenComponent*> SortedParts() const;
    void EnableCanvas();

    eng::Event<> _onClosed;
    eng::Event<> _onOpenCompleted;
    State _state = State::Hidden;
    /// Counts showings, so reports of an earlier showing's animations are ignored.
    uint64_t _showing = 0;
    std::vector<Part> _parts;
    int _completed = 0;
    int _total = 0;
};
