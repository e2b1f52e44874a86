/*
 * Connects prefab data to the UI component classes: each type is registered under a name, together
 * with an optional reader that copies named properties into the component. Register is the entry
 * point and is the caller of the helpers above it. Most types go through AddUi, popups go through
 * AddPopup so that they share ReadPopup, and the tween, wave and camera types are registered with
 * the engine directly. The engine's own "Image" factory is not replaced outright but wrapped, so
 * it has to be in the registry before Register runs.
 */
#include "ui/UiComponentTypes.h"

#include <initializer_list>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"
#include "ui/Anim_Bounce.h"
#include "ui/Anim_MoveXYZ.h"
#include "ui/Anim_RotateXYZ.h"
#include "ui/Anim_ScaleXYZ.h"
#include "ui/CameraResolution.h"
#include "ui/RewardItemCell.h"
#include "ui/TextWaveTween.h"
#include "ui/UI_AnimatedLayoutGroup.h"
#include "ui/UI_Button.h"
#include "ui/UI_Canvas.h"
#include "ui/UI_CloseButton.h"
#include "ui/UI_IAPButton.h"
#include "ui/UI_Image.h"
#include "ui/UI_InfoButton.h"
#include "ui/UI_LocalizedText.h"
#include "ui/UI_LowGold.h"
#include "ui/UI_MessagePopup.h"
#include "ui/UI_NoPressButton.h"
#include "ui/UI_Popup.h"
#include "ui/UI_PopupDim.h"
#include "ui/UI_Scene.h"
#include "ui/UI_ScrollView.h"
#include "ui/UI_SkipButton.h"
#include "ui/UI_Text.h"
#include "ui/UI_ToastMessage.h"
#include "ui/UI_Toggle.h"
#include "ui/UI_ToggleGroup.h"
#include "ui/UITweenComponent.h"

namespace {

using eng::PropertyReader;

// Shared by ReadPopup and UITweenComponent so both accept the same names. The array behind an
// initializer_list declared at namespace scope lives as long as the list itself; a list like this
// returned from a function would dangle.
const std::initializer_list<std::pair<std::string_view, TweenType>> TWEEN_TYPES = {
    {"Popup", TweenType::Popup}, {"Modal", TweenType::Modal}, {"None", TweenType::None}};

// The name comes from UiTypeName, so callers pass just the reader, or nothing for a type without
// settings. The parameter is a plain function pointer: a lambda converts to it while it captures
// nothing, and a capturing one does not compile here.
template <class T> void AddUi(void (*read)(T&, PropertyReader&) = nullptr) {
    eng::RegisterComponentType<T>(UiTypeName<T>(), read);
}

/// The engine's image reader takes the image type from "type", which names the component in prefab data, so
/// prefabs could never slice a panel. This wraps it: "imageType" (Simple | Sliced | Filled) is handed over as
/// the reader's "type".
struct ImageTypeBridge {
    // Held by value, because registering the bridge under "Image" replaces the entry this was
    // taken from.
    eng::ComponentFactory original;
    // Works on a copy, since the prefab data is const. For example {"type": "Image", "imageType":
    // "Sliced"} is passed on as {"type": "Sliced"}, while {"type": "Image"} is passed on as {}, so
    // the component's name is never taken for an image type. The pointer found by JsonFind points
    // into props, not into the copy, so changing the copy does not disturb it.
    eng::Component* operator()(eng::GameObject& go, const eng::Json& props, eng::PrefabContext& ctx) const {
        eng::Json forwarded = props;
        if (const eng::Json* type = eng::JsonFind(props, "imageType"))
            forwarded["type"] = *type;
        else
            forwarded.erase("type");
        // The value now travels as "type", so the original factory does not see the bridge's own
        // key.
        forwarded.erase("imageType");
        return original(go, forwarded, ctx);
    }
};

// Does nothing when "Image" is not registered yet or already holds a bridge. The second check is
// what lets Register run twice: with two bridges, the outer one would turn "imageType" into "type"
// and drop "imageType", and the inner one, finding no "imageType", would erase "type" and lose the
// setting.
void BridgeImageType() {
    const eng::ComponentFactory* current = eng::ComponentRegistry::Find("Image");
    if (!current || current->target<ImageTypeBridge>()) return;
    eng::ComponentRegistry::Register("Image", ImageTypeBridge{*current});
}

// For UI_Popup and classes derived from it. A popup registered with plain AddUi would be known to
// prefabs but its tweenType would not be read.
template <class P> void AddPopup() {
    AddUi<P>([](P& popup, PropertyReader& r) { UiComponentTypes::ReadPopup(popup, r); });
}

// The settings shared by the move, scale and rotate animations. Their readers call this first and
// then read their own fields, so a setting added here reaches all three.
void ReadAnimBase(Anim_Base& a, PropertyReader& r) {
    r.ReadEnum("executionMethod", a.executionMethod,
               {{"OnActivation", ExecutionMethod::OnActivation},
                {"OnFirstFrame", ExecutionMethod::OnFirstFrame},
                {"None", ExecutionMethod::None}});
    r.ReadEnum("tweenType", a.tweenType,
               {{"Type_X", AxisTweenType::Type_X},
                {"Type_Y", AxisTweenType::Type_Y},
                {"Type_Z", AxisTweenType::Type_Z},
                {"Type_XYZ", AxisTweenType::Type_XYZ}});
    r.ReadEase("easeType", a.EaseType);
    r.ReadEnum("loopType", a.loopType,
               {{"Restart", eng::LoopType::Restart},
                {"Yoyo", eng::LoopType::Yoyo},
                {"Incremental", eng::LoopType::Incremental}});
    r.Read("targetVector", a.targetVector);
    r.Read("duration", a.Duration);
    r.Read("startDelay", a.startDelay);
    r.Read("loopDelay", a.loopDelay);
    r.Read("loopCount", a.loopCount);
}

} // namespace

// The local has no initial value, so it may be used only after ReadEnum reports success; otherwise
// the popup keeps the tween type it already has.
void UiComponentTypes::ReadPopup(UI_Popup& popup, PropertyReader& r) {
    TweenType type;
    if (r.ReadEnum("tweenType", type, TWEEN_TYPES)) popup.SetTweenType(type);
}

// SetSprites is called even when the prefab names neither sprite; one that was not read is handed
// over as null.
void UiComponentTypes::ReadToggle(UI_Toggle& toggle, PropertyReader& r) {
    std::shared_ptr<const eng::Sprite> on, off;
    r.ReadSprite("toggleOn", on);
    r.ReadSprite("toggleOff", off);
    toggle.SetSprites(std::move(on), std::move(off));
}

// The names registered here are the ones prefab data refers to, so changing a string or a type's
// name also means changing the prefabs that use it.
void UiComponentTypes::Register() {
    BridgeImageType();
    AddUi<UI_Image>();
    AddUi<UI_Text>();
    // The key is applied through SetKey, and just when the prefab gives one, so a text without it
    // keeps its own.
    AddUi<UI_LocalizedText>([](UI_LocalizedText& t, PropertyReader& r) {
        std::string key;
        if (r.Read("key", key)) t.SetKey(std::move(key));
    });
    AddUi<UI_Button>();
    AddUi<UI_NoPressButton>([](UI_NoPressButton& b, PropertyReader& r) { r.Read("noSFX", b.noSFX); });
    AddUi<UI_CloseButton>();
    AddUi<UI_Canvas>();
    AddPopup<UI_Popup>();
    AddPopup<UI_MessagePopup>();
    AddPopup<UI_ToastMessage>();
    AddPopup<UI_LowGold>();
    AddUi<UI_PopupDim>();
    AddUi<UI_Scene>();
    AddUi<UI_ScrollView>();
    AddUi<UI_Toggle>(&UiComponentTypes::ReadToggle);
    AddUi<UI_ToggleGroup>();
    AddUi<RewardItemCell>([](RewardItemCell& c, PropertyReader& r) { r.Read("isPlusExist", c.isPlusExist); });
    AddUi<UI_InfoButton>();
    // Goes through the setter, as the localized text's key does, and leaves the button alone when
    // the prefab has no skuId.
    AddUi<UI_IAPButton>([](UI_IAPButton& b, PropertyReader& r) {
        std::string sku;
        if (r.Read("skuId", sku)) b.SetSkuId(std::move(sku));
    });
    AddUi<UI_SkipButton>();
    AddUi<UI_AnimatedLayoutGroup>([](UI_AnimatedLayoutGroup& g, PropertyReader& r) {
        r.Read("animationDuration", g.animationDuration);
        r.ReadEase("animationEase", g.animationEase);
        r.Read("useScaleAnimation", g.useScaleAnimation);
        r.Read("scaleAnimationTarget", g.scaleAnimationTarget);
        r.Read("scaleAnimationDuration", g.scaleAnimationDuration);
    });
    eng::RegisterComponentType<UITweenComponent>(UITweenComponent::TYPE_NAME,
                                                 [](UITweenComponent& c, PropertyReader& r) {
                                                     TweenType type;
                                                     if (r.ReadEnum("tweenType", type, TWEEN_TYPES))
                                                         c.SetTweenType(type);
                                                     // The zero is just a starting value for the read;
                                                     // without a "delay" property SetDelay is not called.
                                                     float delay = 0;
                                                     if (r.Read("delay", delay)) c.SetDelay(delay);
                                                 });
    eng::RegisterComponentType<Anim_MoveXYZ>("Anim_MoveXYZ", [](Anim_MoveXYZ& a, PropertyReader& r) {
        ReadAnimBase(a, r);
        r.Read("isLocalMove", a.isLocalMove);
    });
    eng::RegisterComponentType<Anim_ScaleXYZ>("Anim_ScaleXYZ", [](Anim_ScaleXYZ& a, PropertyReader& r) {
        ReadAnimBase(a, r);
        r.Read("startLocalScale", a.startLocalScale);
    });
    eng::RegisterComponentType<Anim_RotateXYZ>("Anim_RotateXYZ", [](Anim_RotateXYZ& a, PropertyReader& r) {
        ReadAnimBase(a, r);
        r.Read("isLocalRotate", a.isLocalRotate);
        // The engine turns the short way, the full way, or about the start rotation's own axes.
        r.ReadEnum("rotateMode", a.rotateMode,
                   {{"Fast", eng::RotateMode::Shortest},
                    {"FastBeyond360", eng::RotateMode::Full},
                    {"WorldAxisAdd", eng::RotateMode::AddAboutAxis},
                    {"LocalAxisAdd", eng::RotateMode::AddAboutAxis}});
    });
    eng::RegisterComponentType<Anim_Bounce>("Anim_Bounce", [](Anim_Bounce& b, PropertyReader& r) {
        r.Read("bounceHeight", b.bounceHeight);
        r.Read("bounceDuration", b.bounceDuration);
        r.Read("bounceInterval", b.bounceInterval);
        r.Read("squashAmount", b.squashAmount);
        r.Read("stretchAmount", b.stretchAmount);
    });
    eng::RegisterComponentType<TextWaveTween>("TextWaveTween", [](TextWaveTween& w, PropertyReader& r) {
        // Starts from the component's current configuration, so settings the prefab leaves out
        // keep their values instead of becoming those of a fresh struct.
        TextWaveTweenConfigs c = w.Configs();
        r.Read("duration", c.Duration);
        r.Read("waveHeight", c.WaveHeight);
        r.Read("characterInterval", c.CharacterInterval);
        r.Read("waveInterval", c.WaveInterval);
        r.ReadEase("easeType", c.EaseType);
        r.Read("loop", c.Loop);
        r.Read("playOnAwake", c.PlayOnAwake);
        // The copy has no effect until it is handed back here, in one call with all the settings
        // together.
        w.SetConfigs(c);
    });
    eng::RegisterComponentType<CameraResolution>("CameraResolution",
                                                 [](CameraResolution& c, PropertyReader& r) {
                                                     r.ReadEase("actionEase", c.actionEase);
                                                     r.Read("duration", c.duration);
                                                 });
}
