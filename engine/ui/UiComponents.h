#pragma once
/// Registers the prefab readers of every UI component type (UiSystem::Install calls it; calling again is
/// harmless).
namespace eng {

/// Prefab properties, by component type ("type" in the component entry):
/// - RectTransform: anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, offsetMin, offsetMax ([x, y]).
/// - Canvas: renderMode (ScreenSpaceOverlay | ScreenSpaceCamera | WorldSpace), sortingOrder, overrideSorting,
///   planeDistance. CanvasScaler: uiScaleMode (ConstantPixelSize | ScaleWithScreenSize), scaleFactor,
///   referenceResolution, matchWidthOrHeight. CanvasGroup: alpha, interactable, blocksRaycasts.
///   GraphicRaycaster, RectMask2D, EventTrigger: none.
/// - Image: sprite, color, raycastTarget, maskable, type (Simple | Sliced | Filled), fillAmount, fillMethod
///   (Horizontal | Vertical | Radial360), fillOrigin (Left | Right | Bottom | Top), fillClockwise,
///   fillCenter, preserveAspect, hitAreaScale (number or [x, y]), materialFloats ({"_FillAmount": v}),
///   revealDirection (BottomToTop | TopToBottom | LeftToRight | RightToLeft | Uniform),
///   setNativeSize.
/// - Text: text, font, fontSize, autoSize, autoSizeMin, autoSizeMax, color, alignment (UpperLeft ...
///   LowerRight), wrap, overflow (Overflow | Truncate), lineSpacing, richText, bold, raycastTarget, maskable.
/// - Button, Toggle: interactable, transition (None | ColorTint), colors ({normal, pressed, disabled,
///   colorMultiplier}), targetGraphic (object path). Toggle also: isOn, graphic (path), group (path).
///   ToggleGroup: allowSwitchOff. Slider: minValue, maxValue, value, direction (LeftToRight | RightToLeft |
///   BottomToTop | TopToBottom), fillRect (path).
/// - ScrollRect: content, viewport (paths), horizontal, vertical, movementType (Unrestricted | Elastic |
///   Clamped), elasticity, inertia, decelerationRate.
/// - HorizontalLayoutGroup, VerticalLayoutGroup: padding ({left, right, top, bottom} or [l, r, t, b]),
/// spacing,
///   childAlignment, childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight.
///   GridLayoutGroup: padding, cellSize, spacing ([x, y]), childAlignment, constraint (Flexible |
///   FixedColumnCount), constraintCount. LayoutElement: ignoreLayout, minWidth, minHeight, preferredWidth,
///   preferredHeight, flexibleWidth, flexibleHeight. ContentSizeFitter: horizontalFit, verticalFit
///   (Unconstrained | MinSize | PreferredSize).
/// - DimImage: color, raycastTarget, maskable, holeShape (Circle | Rect), hole (path of the rect placing it).
///   PulseEffect: period, scale, alpha, target (path of a graphic).
/// - Dropdown: the Button properties, options (texts), value, captionText (path), itemHeight, fontSize,
///   listSprite, itemSprite, listColor, itemColor, selectedColor, textColor.
/// - InputField: the Button properties, textComponent, placeholder (paths), characterLimit, contentType
///   (Standard | DigitsOnly), passwordMask, maskCharacter, text.
/// - Slider also: interactable (off: a progress bar).
void RegisterUiComponents();

} // namespace eng
