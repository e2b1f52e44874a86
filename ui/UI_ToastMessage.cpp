/*
 * Shows a short message, either near a world position or as a band, and plays it once. SetText
 * fills the label, lays out the body rectangle and only then starts the animation, which takes the
 * laid-out position as its base. A world position passes through the camera to screen pixels, then
 * to canvas units, and is clamped to the canvas. When the sequence completes, the toast is handed
 * to the UI manager; disabling it kills the sequence.
 */
#include "ui/UI_ToastMessage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"
#include "engine/world/Camera.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/utilities/Utilities.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

bool UI_ToastMessage::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _bgImage = Utilities::FindChild<UI_Image>(this, BG);
    _messageText = Utilities::FindChild<UI_Text>(this, MESSAGE);
    _canvasGroup = go->GetOrAddComponent<eng::CanvasGroup>();
    if (eng::GameObject* body = go->FindChild(BODY)) _popupRect = body->GetComponent<eng::RectTransform>();
    _canvasRect = go->GetComponent<eng::RectTransform>();
    return true;
}

void UI_ToastMessage::SetText(std::string message, eng::Vec3 worldPos, int order, bool needBg) {
    Initialize();
    if (_canvas) _canvas->SetSortingOrder(order);
    if (_messageText) _messageText->SetText(std::move(message));
    // A restarted toast may have stopped at any alpha, and the fade-in should begin from the same
    // value each time.
    _canvasGroup->SetAlpha(START_ALPHA);
    if (_bgImage) _bgImage->GetGameObject()->SetActive(needBg);
    const eng::Vec3 d = worldPos;
    // A squared length under 1e-10 means a length under 0.00001, which counts as zero. The world
    // origin itself therefore always gives the band.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f)
        SetHorizontalStretchMode();
    else
        SetCenterMode(ClampInside(WorldToCanvasPosition(worldPos),
                                  _popupRect ? _popupRect->Size() : eng::Vec2{}, CanvasSize()));
    PlayAnimation();
}

void UI_ToastMessage::SetSimpleText(std::string message, int order) {
    SetText(std::move(message), eng::Vec3{0, 0, 0}, order, true);
}

eng::Vec2 UI_ToastMessage::WorldToCanvasPosition(eng::Vec3 worldPos) const {
    ScreenManager* screen = Main::Screen();
    eng::Camera* camera = screen ? screen->Camera() : nullptr;
    if (!camera) camera = eng::Camera::Main();
    const eng::Vec2 size = eng::UiSystem::ScreenSize();
    // Without a camera the screen centre stands in, which comes out as (0, 0) below.
    const eng::Vec3 point =
        camera ? camera->WorldToScreenPoint(worldPos) : eng::Vec3{size.x / 2, size.y / 2, 0};
    const float reference =
        _scaler ? _scaler->ReferenceResolution().x : ScreenManager::ReferenceResolution().x;
    // Screen pixels per canvas unit, taken from the width alone. For a 1080 x 1920 screen and a
    // reference width of 720 it is 1.5, so the screen point (810, 960) becomes (270 / 1.5, 0) =
    // (180, 0).
    const float k = reference > 0 ? size.x / reference : 1;
    if (k <= 0) return {0, 0};
    return {(point.x - size.x / 2) / k, (point.y - size.y / 2) / k};
}

eng::Vec2 UI_ToastMessage::CanvasSize() const {
    const eng::Vec2 size = eng::UiSystem::ScreenSize();
    const float reference =
        _scaler ? _scaler->ReferenceResolution().x : ScreenManager::ReferenceResolution().x;
    // Must be the same ratio as in WorldToCanvasPosition, because SetText clamps that point
    // against this size.
    const float k = reference > 0 ? size.x / reference : 1;
    return k > 0 ? eng::Vec2{size.x / k, size.y / k} : eng::Vec2{};
}

eng::Vec2 UI_ToastMessage::ClampInside(eng::Vec2 centre, eng::Vec2 boxSize, eng::Vec2 canvasSize) {
    const auto clamp = [](float c, float box, float canvas) {
        // The farthest the centre may lie from the middle on either side. A box of 500 on a canvas
        // of 720 leaves 110, so a centre at 180 is pulled in to 110.
        const float room = (canvas - box) / 2;
        // An unknown canvas size leaves the centre alone; tested after the next line, it would be
        // forced to 0.
        if (canvas <= 0) return c;
        if (room <= 0) return 0.0f;
        return std::clamp(c, -room, room);
    };
    return {clamp(centre.x, boxSize.x, canvasSize.x), clamp(centre.y, boxSize.y, canvasSize.y)};
}

void UI_ToastMessage::SetCenterMode(eng::Vec2 position) {
    if (!_popupRect) return;
    // Read before the anchors change, since they affect the size. With both anchors on one point
    // the size delta is the full size, so writing it back keeps the box as it was.
    const eng::Vec2 size = _popupRect->Size();
    _popupRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    _popupRect->SetPivot({0.5f, 0.5f});
    _popupRect->SetSizeDelta(size);
    _popupRect->SetAnchoredPosition(position);
}

void UI_ToastMessage::SetHorizontalStretchMode() {
    if (!_popupRect) return;
    _popupRect->SetAnchors({0, 0.5f}, {1, 0.5f});
    _popupRect->SetPivot({0.5f, 0.5f});
    // Zero x offsets pin the sides to the left and right anchors; the y offsets are kept so the
    // height stays.
    _popupRect->SetOffsetMin({0, _popupRect->OffsetMin().y});
    _popupRect->SetOffsetMax({0, _popupRect->OffsetMax().y});
    _popupRect->SetAnchoredPosition({0, 0});
}

void UI_ToastMessage::PlayAnimation() {
    _animSequence.Kill();
    if (!_popupRect) return;
    const eng::Vec2 p = _popupRect->AnchoredPosition();
    // The bounce peaks at 0.3 s, the drop back ends at 0.39 s and the rise runs from there to 1.59
    // s. The fade-out starts at 0.89 s and lasts 0.7 s, so it ends together with the rise.
    eng::SequenceHandle sequence = eng::Tweens::Sequence();
    sequence.Insert(0, eng::Tweens::Fade(*_canvasGroup, PEAK_ALPHA, FADE_IN_DURATION))
        .Join(eng::Tweens::AnchorPos(*_popupRect, {p.x, p.y + BOUNCE_HEIGHT}, BOUNCE_DURATION)
                  .SetEase(eng::Ease::OutBack))
        .Insert(BOUNCE_DURATION,
                eng::Tweens::AnchorPos(*_popupRect, p, SETTLE_DURATION).SetEase(eng::Ease::InQuad))
        .Insert(BOUNCE_DURATION + SETTLE_DURATION,
                eng::Tweens::AnchorPos(*_popupRect, {p.x, p.y + MOVE_DISTANCE}, DURATION)
                    .SetEase(eng::Ease::OutQuad))
        .Insert(BOUNCE_DURATION + SETTLE_DURATION + FADE_START_DELAY,
                eng::Tweens::Fade(*_canvasGroup, 0, DURATION - FADE_START_DELAY).SetEase(eng::Ease::InQuad))
        .SetLink(GetGameObject())
        .OnComplete([this] {
            if (UIManager* manager = Main::UI()) manager->Destroy(this);
        });
    _animSequence = sequence;
}

void UI_ToastMessage::OnDisable() {
    _animSequence.Kill();
    UI_Popup::OnDisable();
}
