#pragma once
/// Makes the module's component types known to prefabs by class name, with the settings each reads, so a
/// scene author can place them.
#include <string_view>

#include "engine/assets/PropertyReader.h"

namespace uimodule {

class UIView;

class UiModuleComponentTypes {
public:
    /// Registers every type (calling again is harmless). Settings by type:
    /// - UIView: useAnimation, tweenType (None | Scale | UpDown | DownUp | LeftRight | RightLeft | Fade |
    ///   Bounce | Modal | Popup | Rotation | Elastic), showDelay, hideDelay, useDim, closeDimClick, openMode
    ///   (Single | Stack | Ignore), closeMode (Deactivate | Destroy), useOpenPause.
    /// - UINavigation: blockDim (path of the object with the BlockDim). BlockDim: dimColor.
    /// - EventBtn: useVisualFeedback, useGlobalButtonLock. TimeController: none.
    /// - LoadingManager: sprite, fadeInDuration, fadeOutDuration, useTimeout, timeoutDuration.
    ///   SpinnerRotator: rotationSpeed.
    /// - AccessibilityManager: highContrastTextColor, highContrastBackgroundColor.
    /// - SafeArea: safePanels (paths), conformX, conformY, animationDuration, animationEase (an ease's
    ///   name), animateChanges.
    /// - AdaptiveGridLayout: referenceSize, minColumnWidth, maxColumnWidth, spacing, padding, minScale,
    ///   maxScale, continuousUpdate. IconResizer: maxSize. ChangePropObject: tweenDuration, tweenSteps.
    static void Register();

    /// The view settings above, for the scene's own view classes.
    static void ReadViewSettings(UIView& view, eng::PropertyReader& reader);
    /// Registers a scene's view class under its name with the view settings.
    template <class T> static void RegisterView(std::string_view name) {
        eng::RegisterComponentType<T>(name,
                                      [](T& view, eng::PropertyReader& r) { ReadViewSettings(view, r); });
    }
};

} // namespace uimodule
