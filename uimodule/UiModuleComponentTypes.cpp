/*
 * Registers the module's components with the engine under their TYPE_NAME, each with a reader for
 * its settings where it has any. View classes share ReadViewSettings, which RegisterView attaches
 * to them, so views registered by a scene understand the same properties as UIView. Most readers
 * copy plain values into fields; ReadNavigation and ReadSafeArea also link the component to other
 * objects of the prefab, which they do through callbacks.
 */
#include "uimodule/UiModuleComponentTypes.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "uimodule/accessibility/AccessibilityManager.h"
#include "uimodule/components/BlockDim.h"
#include "uimodule/components/EventBtn.h"
#include "uimodule/counter/ChangePropObject.h"
#include "uimodule/layout/AdaptiveGridLayout.h"
#include "uimodule/layout/IconResizer.h"
#include "uimodule/layout/SafeArea.h"
#include "uimodule/loading/LoadingManager.h"
#include "uimodule/loading/SpinnerRotator.h"
#include "uimodule/time/TimeController.h"
#include "uimodule/view/UINavigation.h"
#include "uimodule/view/UIView.h"

namespace uimodule {
namespace {

using eng::PropertyReader;

// The dim is another component, found by path, so it arrives through a callback instead of being
// read into a field. The callback holds a pointer to the navigation and uses none of this
// function's locals by reference.
void ReadNavigation(UINavigation& navigation, PropertyReader& r) {
    UINavigation* target = &navigation;
    r.ReadComponent<BlockDim>("blockDim", BlockDim::TYPE_NAME,
                              [target](BlockDim* dim) { target->SetDim(dim); });
}

void ReadLoading(LoadingManager& m, PropertyReader& r) {
    r.ReadSprite("sprite", m.sprite);
    r.Read("fadeInDuration", m.fadeInDuration);
    r.Read("fadeOutDuration", m.fadeOutDuration);
    r.Read("useTimeout", m.useTimeout);
    r.Read("timeoutDuration", m.timeoutDuration);
}

// The panels are given as paths to objects that may not be built yet when this component is read,
// so the lookup is put off until the prefab is complete. The plain values below are read at once.
void ReadSafeArea(SafeArea& area, PropertyReader& r) {
    // A missing list, or a value that is not an array, adds no panels, and the remaining settings
    // are still read.
    if (const eng::Json* panels = r.Raw("safePanels"); panels && panels->is_array()) {
        SafeArea* target = &area;
        for (const eng::Json& path : *panels) {
            // One bad entry does not spoil the list: ["Top", 5, "Bottom"] gives one warning and
            // two lookups.
            if (!path.is_string()) {
                r.Context().Warn("property 'safePanels': every entry is a path");
                continue;
            }
            // The callback runs after this reader has returned, so it captures the context's
            // address and a copy of the path, not the reader or the JSON entry.
            eng::PrefabContext* ctx = &r.Context();
            const std::string p = path.get<std::string>();
            ctx->AfterBuild([target, ctx, p] {
                eng::GameObject* go = ctx->FindRelative(p);
                eng::RectTransform* rect = go ? go->GetComponent<eng::RectTransform>() : nullptr;
                // Only an object with a RectTransform becomes a panel. One that exists without it
                // is reported here; a path that finds no object adds nothing and gets no warning
                // from this callback.
                if (rect)
                    target->safePanels.emplace_back(rect);
                else if (go)
                    ctx->Warn("property 'safePanels': '" + p + "' has no RectTransform");
            });
        }
    }
    r.Read("conformX", area.conformX);
    r.Read("conformY", area.conformY);
    r.Read("animationDuration", area.animationDuration);
    r.ReadEase("animationEase", area.animationEase);
    r.Read("animateChanges", area.animateChanges);
}

void ReadGrid(AdaptiveGridLayout& g, PropertyReader& r) {
    r.Read("referenceSize", g.referenceSize);
    r.Read("minColumnWidth", g.minColumnWidth);
    r.Read("maxColumnWidth", g.maxColumnWidth);
    r.Read("spacing", g.spacing);
    r.Read("padding", g.padding);
    r.Read("minScale", g.minScale);
    r.Read("maxScale", g.maxScale);
    r.Read("continuousUpdate", g.continuousUpdate);
}

} // namespace

// Runs for UIView and for each class registered through RegisterView. Settings that belong to a
// single view class need a reader of their own, which can call this one first.
void UiModuleComponentTypes::ReadViewSettings(UIView& v, PropertyReader& r) {
    r.Read("useAnimation", v.useAnimation);
    // Read as text because the transition names are translated by UITweenTypeFromName, not by a
    // list given here. The translation is tried just when the property was read, so a view without
    // tweenType gives no warning.
    std::string tween;
    if (r.Read("tweenType", tween) && !UITweenTypeFromName(tween, v.tweenType))
        r.Context().Warn("property 'tweenType': '" + tween + "' is not a transition");
    r.Read("showDelay", v.showDelay);
    r.Read("hideDelay", v.hideDelay);
    r.Read("useDim", v.useDim);
    r.Read("closeDimClick", v.closeDimClick);
    // These names are the accepted spellings in prefab data; a policy added to the enum cannot be
    // chosen there until it is listed here.
    r.ReadEnum(
        "openMode", v.openMode,
        {{"Single", UIOpenPolicy::Single}, {"Stack", UIOpenPolicy::Stack}, {"Ignore", UIOpenPolicy::Ignore}});
    r.ReadEnum("closeMode", v.closeMode,
               {{"Deactivate", UIDestroyPolicy::Deactivate}, {"Destroy", UIDestroyPolicy::Destroy}});
    r.Read("useOpenPause", v.useOpenPause);
}

// Prefabs can use a component of this module once it is listed here. UIView goes through
// RegisterView, the same path scenes use for their own views, which keeps the settings of both
// alike.
void UiModuleComponentTypes::Register() {
    RegisterView<UIView>(UIView::TYPE_NAME);
    eng::RegisterComponentType<UINavigation>(UINavigation::TYPE_NAME, ReadNavigation);
    eng::RegisterComponentType<BlockDim>(
        BlockDim::TYPE_NAME, [](BlockDim& d, PropertyReader& r) { r.Read("dimColor", d.dimColor); });
    eng::RegisterComponentType<EventBtn>(EventBtn::TYPE_NAME, [](EventBtn& b, PropertyReader& r) {
        r.Read("useVisualFeedback", b.useVisualFeedback);
        r.Read("useGlobalButtonLock", b.useGlobalButtonLock);
    });
    // Registered without a reader, since it takes no settings.
    eng::RegisterComponentType<TimeController>(TimeController::TYPE_NAME);
    eng::RegisterComponentType<LoadingManager>(LoadingManager::TYPE_NAME, ReadLoading);
    eng::RegisterComponentType<SpinnerRotator>(
        SpinnerRotator::TYPE_NAME,
        [](SpinnerRotator& s, PropertyReader& r) { r.Read("rotationSpeed", s.rotationSpeed); });
    eng::RegisterComponentType<AccessibilityManager>(
        AccessibilityManager::TYPE_NAME, [](AccessibilityManager& m, PropertyReader& r) {
            r.Read("highContrastTextColor", m.highContrastTextColor);
            r.Read("highContrastBackgroundColor", m.highContrastBackgroundColor);
        });
    eng::RegisterComponentType<SafeArea>(SafeArea::TYPE_NAME, ReadSafeArea);
    eng::RegisterComponentType<AdaptiveGridLayout>(AdaptiveGridLayout::TYPE_NAME, ReadGrid);
    eng::RegisterComponentType<IconResizer>(
        IconResizer::TYPE_NAME, [](IconResizer& i, PropertyReader& r) { r.Read("maxSize", i.maxSize); });
    eng::RegisterComponentType<ChangePropObject>(ChangePropObject::TYPE_NAME,
                                                 [](ChangePropObject& c, PropertyReader& r) {
                                                     r.Read("tweenDuration", c.tweenDuration);
                                                     r.Read("tweenSteps", c.tweenSteps);
                                                 });
}

} // namespace uimodule
