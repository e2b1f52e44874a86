#pragma once
/// Makes the game's screen element types known to prefabs by class name, with the template settings each
/// reads.
namespace eng {
class PropertyReader;
}
class UI_Popup;
class UI_Toggle;

class UiComponentTypes {
public:
    /// Registers every type (calling again is harmless), and lets engine images take "imageType" (Simple |
    /// Sliced | Filled). Template settings by type:
    /// - UI_Popup and its descendants: tweenType (Popup | Modal | None).
    /// - UI_NoPressButton: noSFX. RewardItemCell: isPlusExist. UI_Toggle: toggleOn, toggleOff (sprites).
    /// - UITweenComponent: tweenType (Popup | Modal | None), delay.
    /// - UI_AnimatedLayoutGroup: animationDuration, animationEase, useScaleAnimation, scaleAnimationTarget,
    ///   scaleAnimationDuration.
    /// - Anim_MoveXYZ, Anim_ScaleXYZ, Anim_RotateXYZ: executionMethod (OnActivation | OnFirstFrame | None),
    ///   tweenType (Type_X | Type_Y | Type_Z | Type_XYZ), easeType, loopType (Restart | Yoyo | Incremental),
    ///   targetVector, duration, startDelay, loopDelay, loopCount; Move: isLocalMove; Scale:
    ///   startLocalScale; Rotate: isLocalRotate, rotateMode (Fast | FastBeyond360 | WorldAxisAdd |
    ///   LocalAxisAdd).
    /// - Anim_Bounce: bounceHeight, bounceDuration, bounceInterval, squashAmount, stretchAmount.
    /// - TextWaveTween: duration, waveHeight, characterInterval, waveInterval, easeType, loop, playOnAwake.
    /// - CameraResolution: actionEase, duration.
    /// Eases by name: Unset, Linear, InQuad, OutQuad, InOutQuad, InCubic, ..., InOutElastic.
    static void Register();

    /// The template settings of every popup and of every toggle, for the screens registered elsewhere.
    static void ReadPopup(UI_Popup& popup, eng::PropertyReader& r);
    static void ReadToggle(UI_Toggle& toggle, eng::PropertyReader& r);
};
