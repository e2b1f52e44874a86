/*
 * Runs the tutorial spotlight: a hole over a target with optional bubble, pointer, arrow and close
 * hint. SetFocus and SetFocusFromUI hide the extras of an earlier use, convert their positions to
 * the popup's local space and hand over to Place, which stores the callbacks and cancels any close
 * wait. Calls that add a pointer, an arrow, the merge panel or SetCanClose therefore belong after
 * them. A tap on the hole, or on the dim once the close wait has run, takes the callbacks, closes
 * the popup and then runs them.
 */
#include "hud/UI_Focus.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "board/scene/GameScene.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/LocaleTable.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/managers/SFXType.h"
#include "frame/utilities/Extensions.h"
#include "hud/UI_Focus_Msg.h"
#include "meta/MetaScene.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* CLOSE_HINT_KEY = "focus_close_hint";

const char* PointerAnimationName(PointerAnimation animation) {
    switch (animation) {
    case PointerAnimation::Guide:
        return "guide";
    case PointerAnimation::Idle:
        return "idle";
    case PointerAnimation::Touch1:
        return "touch1";
    case PointerAnimation::Touch2:
        return "touch2";
    }
    // Reached only by a value that no case names; it falls back to the Touch1 animation.
    return "touch1";
}

void SetShown(eng::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

eng::RectTransform* RectOf(eng::GameObject* go) {
    return go ? go->GetComponent<eng::RectTransform>() : nullptr;
}

eng::GameObject* ObjectOf(eng::Component* c) {
    return c ? c->GetGameObject() : nullptr;
}

} // namespace

bool UI_Focus::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _maskImage = Extensions::FindChild<UI_Image>(go, "image_Focus");
    _focusClick = Extensions::FindChild(go, "focus_click");
    if (eng::GameObject* pointer = Extensions::FindChild(go, "pointer_skeleton"))
        _pointer = pointer->GetComponent<eng::SkeletonGraphic>();
    _focusMsg = Extensions::FindChild<UI_Focus_Msg>(go, "Msg");
    _arrowImage = Extensions::FindChild<UI_Image>(go, "image_arrow");
    _closeText = Extensions::FindChild(go, "text_Close");
    _mergeTuto = Extensions::FindChild(go, "collection_merge_tuto");
    if (eng::GameObject* dim = Extensions::FindChild(go, "dim"))
        _dimButton = dim->GetComponent<eng::Button>();
    _clickButton = _focusClick ? _focusClick->GetComponent<eng::Button>() : nullptr;
    if (_dimButton) {
        // Listeners already on the button are dropped first, so a tap runs this handler alone.
        _dimButton->RemoveAllListeners();
        _dimButton->OnClick().Add(this, &UI_Focus::OnClickDim);
    }
    if (_clickButton) {
        _clickButton->RemoveAllListeners();
        _clickButton->OnClick().Add(this, &UI_Focus::OnClickFocus);
    }
    if (UI_Text* hint = _closeText ? _closeText->GetComponent<UI_Text>() : nullptr)
        if (LocalizationManager* locale = Main::Locale())
            hint->SetText(locale->Get(LocaleTable::General, CLOSE_HINT_KEY));
    _canvasRect = go->GetComponent<eng::RectTransform>();
    // Measured once from the current screen; a later change of screen size needs another
    // CalculateScaleFactor call.
    CalculateScaleFactor();
    return true;
}

void UI_Focus::SetCanvas() {
    UI_Popup::SetCanvas();
    _scaler->SetMatchWidthOrHeight(0.5f);
}

float UI_Focus::ScaleFactorFor(float screenWidth, float screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 1;
    const eng::Vec2 reference = ScreenManager::ReferenceResolution();
    const float r = reference.x / reference.y;
    const float s = screenWidth / screenHeight;
    // With a reference aspect of 0.5, a 1000 by 1600 screen has aspect 0.625 and gets 0.5 / 0.625
    // = 0.8. A square screen would get 0.5 and is raised to MIN_SCALE, 0.65.
    const float factor = s > r ? r / s : 1.0f;
    return std::clamp(factor, MIN_SCALE, 1.0f);
}

void UI_Focus::CalculateScaleFactor() {
    _scaleFactor = ScaleFactorFor(float(eng::Platform::ScreenWidth()), float(eng::Platform::ScreenHeight()));
}

eng::Vec2 UI_Focus::ScreenToUILocal(eng::Vec2 screen) const {
    // Without a canvas rectangle the answer stays the local origin.
    eng::Vec2 local{0, 0};
    if (_canvasRect) _canvasRect->ScreenToLocal(screen, nullptr, local);
    return local;
}

eng::Vec2 UI_Focus::UIWorldToScreen(eng::Vec3 uiWorld) const {
    return _canvasRect ? _canvasRect->WorldToScreen(uiWorld) : uiWorld.XY();
}

UI_Focus* UI_Focus::SetFocus(const FocusTarget& target) {
    Initialize();
    // Comes before any conversion because it also rebuilds the canvas layout, and ScreenToUILocal
    // measures against that same rectangle.
    CloseAll();
    std::optional<eng::Vec2> msgLocal;
    if (target.Msg) msgLocal = ScreenToUILocal(target.Msg->Position);
    // The offset moves the hole only; the bubble's position was converted without it.
    Place(ScreenToUILocal(target.Target + target.Offset), target, msgLocal);
    return this;
}

UI_Focus* UI_Focus::SetFocusFromUI(const FocusTarget& target) {
    Initialize();
    CloseAll();
    std::optional<eng::Vec2> msgLocal;
    // Canvas positions take two steps, to a screen point and then to this popup's local space,
    // because the target may belong to another canvas.
    if (target.Msg) msgLocal = ScreenToUILocal(UIWorldToScreen({target.Msg->Position, 0}));
    Place(ScreenToUILocal(UIWorldToScreen({target.Target, 0})), target, msgLocal);
    return this;
}

void UI_Focus::Place(eng::Vec2 holeLocal, const FocusTarget& target, std::optional<eng::Vec2> msgLocal) {
    // A spotlight that replaced an earlier one never inherits its close wait: a spotlight that cannot be
    // dismissed stays so.
    CancelCloseWait();
    _canClose = false;
    if (eng::RectTransform* hole = _maskImage ? _maskImage->Rect() : nullptr) {
        // The scaled radius sets both sides of the hole's rectangle: 200 at a scale factor of 0.8
        // gives 160 by 160.
        hole->SetSizeDelta({Scaled(target.Radius), Scaled(target.Radius)});
        hole->SetAnchoredPosition(holeLocal);
    }
    // Assigned even when the target leaves them empty, so callbacks of an earlier spotlight cannot
    // fire for this one.
    _onFocus = target.OnFocus;
    _onComplete = target.OnComplete;
    _onSkip = target.OnSkip;
    if (target.Msg && _focusMsg && msgLocal) {
        eng::GameObject* bubble = _focusMsg->GetGameObject();
        eng::Transform& tr = bubble->GetTransform();
        // Ends tweens still registered on the bubble, so an earlier grow cannot write over the
        // zero scale set next.
        if (eng::TweenManager* tweens = eng::TweenManager::Current())
            tweens->KillByTarget(static_cast<const eng::Object*>(bubble));
        tr.SetLocalScale({0, 0, 0});
        _focusMsg->Set(*target.Msg);
        if (eng::RectTransform* rect = _focusMsg->Rect())
            rect->SetAnchoredPosition({0, BubbleY(msgLocal->y, holeLocal.y, Scaled(rect->SizeDelta().y))});
        bubble->SetActive(true);
        eng::Tweens::Scale(tr, _scaleFactor, BUBBLE_GROW_SECONDS).SetEase(eng::Ease::OutQuad);
    }
    SetGameState(GameState::InTutorial);
}

float UI_Focus::BubbleY(float wanted, float holeY, float bubbleHeight) const {
    const float half = _canvasRect ? _canvasRect->GetRect().h * 0.5f : 0;
    // With no canvas height to measure against, the requested place is used as it is.
    if (half <= 0) return wanted;
    // The farthest the bubble's centre may lie from the middle. A canvas 2000 high and a bubble
    // 300 high leave 1000 - 150 - 40 = 810. A wish of 900 with the hole at 500 is mirrored to 2 *
    // 500 - 900 = 100; with the hole at 860 it becomes 820 and is clamped to 810.
    const float room = half - bubbleHeight * 0.5f - BUBBLE_MARGIN;
    // A bubble too tall for the canvas and its margins is centred, which also keeps the clamp's
    // bounds in order.
    if (room <= 0) return 0;
    // A bubble that would leave the screen goes to the other side of the hole, then stays on the screen.
    if (wanted > room || wanted < -room) wanted = 2 * holeY - wanted;
    return std::clamp(wanted, -room, room);
}

void UI_Focus::SetGameState(GameState state) const {
    // Only one scene receives the state, and the board scene comes first; with neither current the
    // call does nothing.
    if (GameScene::Current())
        GameScene::SetGameState(state);
    else if (MetaScene::Current())
        MetaScene::SetGameState(state);
}

void UI_Focus::SetFocusHit(bool visible) {
    Initialize();
    SetShown(_focusClick, visible);
}

// Finds the endless drag loop by its target, the pointer's game object, which SetPointer registers
// for this purpose.
void UI_Focus::KillPointerTweens() {
    if (eng::GameObject* go = ObjectOf(_pointer))
        if (eng::TweenManager* tweens = eng::TweenManager::Current())
            tweens->KillByTarget(static_cast<const eng::Object*>(go));
}

void UI_Focus::ShowPointer(eng::Vec2 screen, PointerAnimation animation) {
    eng::GameObject* go = ObjectOf(_pointer);
    if (!go) return;
    if (eng::RectTransform* rect = RectOf(go)) rect->SetAnchoredPosition(ScreenToUILocal(screen));
    go->SetActive(true);
    _pointer->SetAnimation(PointerAnimationName(animation), true);
}

void UI_Focus::SetPointer(eng::Vec2 screen, PointerAnimation animation) {
    Initialize();
    KillPointerTweens();
    // A single-point pointer has no drag path, so an arrow left by an earlier drag is stopped and
    // hidden.
    if (_arrowSequence) _arrowSequence.Kill();
    SetShown(ObjectOf(_arrowImage), false);
    ShowPointer(screen, animation);
}

void UI_Focus::SetPointer(eng::Vec2 a, eng::Vec2 b, PointerAnimation animation) {
    Initialize();
    KillPointerTweens();
    ShowPointer(a, animation);
    if (eng::RectTransform* rect = RectOf(ObjectOf(_pointer))) {
        const eng::Vec2 localA = ScreenToUILocal(a), localB = ScreenToUILocal(b);
        // The zero-length first step puts the hand back on a at every restart before it glides to
        // b. SetTarget lets KillPointerTweens find the loop, which has no end of its own, and
        // SetLink ties it to the pointer object.
        eng::Tweens::Sequence()
            .Append(eng::Tweens::AnchorPos(*rect, localA, 0))
            .Append(eng::Tweens::AnchorPos(*rect, localB, DRAG_SECONDS))
            .SetEase(eng::Ease::Linear)
            .SetDelay(DRAG_DELAY)
            .SetLoops(-1, eng::LoopType::Restart)
            .SetTarget(static_cast<const eng::Object*>(_pointer->GetGameObject()))
            .SetLink(_pointer->GetGameObject());
    }
    SetArrow(a, b);
}

void UI_Focus::SetArrow(eng::Vec2 screenA, eng::Vec2 screenB) {
    Initialize();
    eng::RectTransform* rect = _arrowImage ? _arrowImage->Rect() : nullptr;
    if (!rect) return;
    const eng::Vec2 a = ScreenToUILocal(screenA), b = ScreenToUILocal(screenB);
    const eng::Vec2 d = b - a;
    // The arrow is stretched between the points: from (0, 0) to (300, 400) it is 500 long, turned
    // by about 53 degrees and placed at (150, 200). The length is already in local units, so only
    // the thickness is scaled.
    rect->SetSizeDelta({std::sqrt(d.x * d.x + d.y * d.y), Scaled(ARROW_HEIGHT)});
    rect->GetTransform().SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 180.0f / 3.14159265f});
    rect->SetAnchoredPosition((a + b) * 0.5f);
    _arrowImage->GetGameObject()->SetActive(true);
    // The old loop has to end before the handle is overwritten, or nothing here could stop it any
    // more.
    if (_arrowSequence) _arrowSequence.Kill();
    eng::Image* image = _arrowImage->ImageComponent();
    if (!image) return;
    // One cycle fills the arrow from 0 to 1 in 0.8 seconds, holds it for 0.15 and starts again.
    _arrowSequence = eng::Tweens::Sequence()
                         .Append(eng::Tweens::MaterialFloat(*image, std::string(eng::Material::FILL_AMOUNT),
                                                            1, ARROW_FILL_SECONDS)
                                     .SetFrom(0.0)
                                     .SetEase(eng::Ease::Linear))
                         .AppendInterval(ARROW_PAUSE_SECONDS)
                         .SetLoops(-1, eng::LoopType::Restart)
                         .SetLink(image->GetGameObject());
}

void UI_Focus::CancelCloseWait() {
    // Cancelling before the source is dropped tells a wait that holds its token to end; with no
    // source there is nothing to do.
    if (_cancelTokenSource) _cancelTokenSource->Cancel();
    _cancelTokenSource.reset();
}

void UI_Focus::SetCanClose(bool showText) {
    Initialize();
    // A repeated call starts the three seconds afresh, and only the newest wait may unlock the
    // dim.
    CancelCloseWait();
    _cancelTokenSource.emplace();
    _canClose = false;
    Main::StartRoutine(CloseWaitAsync(_cancelTokenSource->Token(), showText));
}

eng::Task<> UI_Focus::CloseWaitAsync(eng::CancellationToken token, bool showText) {
    // The routine is started through Main and may outlast this popup, so after the wait members
    // are reached only through the weak reference.
    eng::WeakRef<UI_Focus> self(this);
    try {
        // A cancelled wait is an ordinary end: its exception is swallowed below, while other
        // exceptions are logged.
        co_await eng::Delay(CLOSE_WAIT_SECONDS, token);
        UI_Focus* focus = self.Get();
        if (!focus || token.IsCancellationRequested()) co_return;
        focus->_canClose = true;
        SetShown(focus->_closeText, showText);
    } catch (const eng::OperationCanceledException&) {
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[UI_Focus] Failed to set close text: {}", e.what());
    }
}

void UI_Focus::SetMergeTuto(bool show) {
    Initialize();
    SetShown(_mergeTuto, show);
}

void UI_Focus::OnClickFocus() {
    // The callbacks are taken before they run: one of them may set this same pooled spotlight up again,
    // and what it sets must survive.
    std::function<void()> onFocus = std::move(_onFocus), onComplete = std::move(_onComplete);
    // A moved-from std::function has an unspecified value, so the members are emptied explicitly.
    _onFocus = nullptr;
    _onComplete = nullptr;
    // Closing after the callbacks would undo a spotlight they set up, since Close hides the
    // extras, cancels the close wait and returns the state to Playing.
    Close();
    if (onFocus) onFocus();
    if (onComplete) onComplete();
    if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::Spawn, 1);
    Haptic::Weak();
}

void UI_Focus::OnClickDim() {
    // Stays false until the close wait has run, so without SetCanClose a tap on the dim does
    // nothing.
    if (!_canClose) return;
    // Skipping also counts as completing: onComplete runs first, then onSkip, while the focus
    // callback is not run.
    std::function<void()> onComplete = std::move(_onComplete), onSkip = std::move(_onSkip);
    _onComplete = nullptr;
    _onSkip = nullptr;
    Close();
    if (onComplete) onComplete();
    if (onSkip) onSkip();
}

void UI_Focus::Close() {
    SetGameState(GameState::Playing);
    _canClose = false;
    CancelCloseWait();
    // Place leaves the hit area alone, so it is shown again here for the next use of this pooled
    // popup.
    SetFocusHit(true);
    CloseAll();
    if (UIManager* ui = Main::UI()) ui->CloseFocus(this);
    UI_Popup::Close();
}

void UI_Focus::CloseAll() {
    Initialize();
    if (_canvasRect) {
        eng::Canvas::ForceUpdateCanvases();
        eng::LayoutRebuilder::ForceRebuild(_canvasRect);
    }
    KillPointerTweens();
    if (_arrowSequence) _arrowSequence.Kill();
    SetShown(ObjectOf(_pointer), false);
    SetShown(ObjectOf(_arrowImage), false);
    SetShown(ObjectOf(_focusMsg), false);
    SetShown(_closeText, false);
    SetShown(_mergeTuto, false);
}

void UI_Focus::OnDisable() {
    // Back in the pool: a wait left running would make the next spotlight dismissable.
    CancelCloseWait();
    _canClose = false;
    UI_Popup::OnDisable();
}
