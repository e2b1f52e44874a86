#pragma once
/// A one-line floating message that pops up, rises and fades out in about 1.6 s, then returns to its pool:
/// over a world position, or as a full-width band across the middle of the screen. It is taken from the pool
/// directly, never stacked, and sorts at the order its caller gives.
#include "engine/base/Math.h"
#include "engine/tween/TweenHandle.h"
#include "ui/UI_Popup.h"

namespace eng {
class CanvasGroup;
class RectTransform;
} // namespace eng
class UI_Image;
class UI_Text;

class UI_ToastMessage : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_ToastMessage";
    static constexpr std::string_view BG = "BG";
    static constexpr std::string_view MESSAGE = "text_Message";

    static constexpr float MOVE_DISTANCE = 100;
    static constexpr float DURATION = 1.2f;
    static constexpr float FADE_START_DELAY = 0.5f;
    static constexpr float BOUNCE_HEIGHT = 20;
    static constexpr float BOUNCE_DURATION = 0.3f;
    static constexpr float START_ALPHA = 0;
    static constexpr float PEAK_ALPHA = 1;
    /// Fade-in, and the drop back after the bounce.
    static constexpr float FADE_IN_DURATION = 0.15f;
    static constexpr float SETTLE_DURATION = 0.09f;

    bool Initialize() override;
    /// Places the toast (a zero world position gives the band) and plays it, restarting a running one.
    void SetText(std::string message, eng::Vec3 worldPos, int order, bool needBg);
    /// The full-width band with background.
    void SetSimpleText(std::string message, int order);
    /// The world position as a point relative to the canvas centre in reference units (both axes divided by
    /// the width ratio).
    eng::Vec2 WorldToCanvasPosition(eng::Vec3 worldPos) const;
    /// The centre moved in just far enough that a box of boxSize stays inside a canvas of canvasSize
    /// (centred on the canvas when it is wider than the canvas), so a toast over an edge item is read whole.
    static eng::Vec2 ClampInside(eng::Vec2 centre, eng::Vec2 boxSize, eng::Vec2 canvasSize);
    /// The canvas's size in its own units.
    eng::Vec2 CanvasSize() const;
    void SetCenterMode(eng::Vec2 position);
    void SetHorizontalStretchMode();
    void PlayAnimation();

    eng::RectTransform* Body() const { return _popupRect; }
    eng::CanvasGroup* Group() const { return _canvasGroup; }

protected:
    void OnDisable() override;

private:
    UI_Image* _bgImage = nullptr;
    UI_Text* _messageText = nullptr;
    eng::CanvasGroup* _canvasGroup = nullptr;
    eng::SequenceHandle _animSequence;
    eng::RectTransform* _popupRect = nullptr;
    eng::RectTransform* _canvasRect = nullptr;
};
