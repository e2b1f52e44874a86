#pragma once
/// The tutorial spotlight: dims the whole screen but a round hole over its target and can add a hand that
/// shows a tap or a drag, an arrow along the drag, the guide's speech bubble, a hint that a tap on the dim
/// closes it and the merge hint panel. Opened only through the popup manager's focus slot, so at most one
/// exists and it sorts above every open popup.
#include <functional>
#include <optional>

#include "board/scene/FocusTarget.h"
#include "board/scene/GameState.h"
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Math.h"
#include "engine/tween/TweenHandle.h"
#include "ui/UI_Popup.h"

namespace eng {
class Button;
class GameObject;
class SkeletonGraphic;
} // namespace eng
class UI_Focus_Msg;
class UI_Image;

/// While a spotlight is set the current scene's play state is InTutorial; closing it returns Playing.
/// Positions are screen points (pixels, origin bottom-left) unless a name says otherwise.
class UI_Focus : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Focus";
    static constexpr float MIN_SCALE = 0.65f;
    static constexpr float BUBBLE_GROW_SECONDS = 0.3f;
    static constexpr float DRAG_DELAY = 0.1f;
    static constexpr float DRAG_SECONDS = 0.85f;
    static constexpr float ARROW_HEIGHT = 120;
    static constexpr float ARROW_FILL_SECONDS = 0.8f;
    static constexpr float ARROW_PAUSE_SECONDS = 0.15f;
    static constexpr double CLOSE_WAIT_SECONDS = 3;
    /// Room kept between the bubble and the screen's top and bottom edges (reference units).
    static constexpr float BUBBLE_MARGIN = 40;

    bool Initialize() override;
    bool AllowDuplicate() const override { return false; }
    /// The base popup's canvas, matching width and height half and half.
    void SetCanvas() override;
    /// Ends the spotlight: play state back to Playing, close wait cancelled, hit area shown, extras hidden,
    /// and the focus slot released.
    void Close() override;

    /// The shrink of hole, bubble and arrow on screens wider than the reference: reference aspect over screen
    /// aspect when the screen is wider, within [MIN_SCALE, 1].
    static float ScaleFactorFor(float screenWidth, float screenHeight);
    void CalculateScaleFactor();
    float Scaled(float value) const { return value * _scaleFactor; }
    float ScaleFactor() const { return _scaleFactor; }
    /// A screen point as a local point of the popup's canvas rectangle.
    eng::Vec2 ScreenToUILocal(eng::Vec2 screen) const;
    /// The screen point of a position in a screen-overlay canvas.
    eng::Vec2 UIWorldToScreen(eng::Vec3 uiWorld) const;

    /// The hole at the target's screen point plus its offset, with the target's callbacks and bubble.
    UI_Focus* SetFocus(const FocusTarget& target);
    /// The same for a target given as a position in an overlay canvas (the offset is not used).
    UI_Focus* SetFocusFromUI(const FocusTarget& target);
    /// Shows or hides the tappable area over the hole; hidden, taps in the hole reach what lies beneath.
    void SetFocusHit(bool visible);
    /// A tap pointer at one point.
    void SetPointer(eng::Vec2 screen, PointerAnimation animation);
    /// A drag pointer looping from a to b, with the arrow.
    void SetPointer(eng::Vec2 a, eng::Vec2 b, PointerAnimation animation);
    void SetArrow(eng::Vec2 screenA, eng::Vec2 screenB);
    /// Dim taps close the spotlight once the close wait has run; the hint shows then when asked.
    void SetCanClose(bool showText);
    void SetMergeTuto(bool show);
    void OnClickFocus();
    void OnClickDim();
    /// Hides pointer, arrow, bubble, close hint and merge panel (not the hit area).
    void CloseAll();

    bool CanClose() const { return _canClose; }
    UI_Image* MaskImage() const { return _maskImage; }
    eng::GameObject* FocusClick() const { return _focusClick; }
    eng::SkeletonGraphic* Pointer() const { return _pointer; }
    UI_Focus_Msg* Msg() const { return _focusMsg; }
    UI_Image* Arrow() const { return _arrowImage; }
    eng::GameObject* CloseText() const { return _closeText; }
    eng::GameObject* MergeTuto() const { return _mergeTuto; }

protected:
    void OnDisable() override;

private:
    void Place(eng::Vec2 holeLocal, const FocusTarget& target, std::optional<eng::Vec2> msgLocal);
    void SetGameState(GameState state) const;
    /// The bubble's vertical place: where asked, unless it would leave the screen.
    float BubbleY(float wanted, float holeY, float bubbleHeight) const;
    void CancelCloseWait();
    eng::Task<> CloseWaitAsync(eng::CancellationToken token, bool showText);
    void KillPointerTweens();
    void ShowPointer(eng::Vec2 screen, PointerAnimation animation);

    UI_Image* _maskImage = nullptr;
    eng::GameObject* _focusClick = nullptr;
    eng::SkeletonGraphic* _pointer = nullptr;
    UI_Focus_Msg* _focusMsg = nullptr;
    UI_Image* _arrowImage = nullptr;
    eng::GameObject* _closeText = nullptr;
    eng::GameObject* _mergeTuto = nullptr;
    eng::Button* _dimButton = nullptr;
    eng::Button* _clickButton = nullptr;
    eng::SequenceHandle _arrowSequence;
    std::function<void()> _onFocus;
    std::function<void()> _onComplete;
    std::function<void()> _onSkip;
    bool _canClose = false;
    std::optional<eng::CancellationSource> _cancelTokenSource;
    float _scaleFactor = 1;
    eng::RectTransform* _canvasRect = nullptr;
};
