/*
 * Builds UI components from the JSON properties of a prefab. RegisterUiComponents ties type names
 * to reader functions; a reader gets its component on the object, passes the properties it finds
 * to setters and returns it. A missing property makes no setter call, so the component's own
 * default stands. What graphics, selectables and layout groups have in common is read by shared
 * helpers. Links to other components go through ReadComponent with a callback, and some reads must
 * keep their order because one setter depends on another.
 */
#include "engine/ui/UiComponents.h"

#include <algorithm>
#include <memory>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/base/Utf8.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/DimImage.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PulseEffect.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {
namespace {

using Factory = Component* (*)(GameObject&, PropertyReader&);

/// Registers a reader that gets a PropertyReader (which logs unread properties when it goes).
void Add(const char* type, Factory read) {
    // The PropertyReader is local to the lambda and goes as soon as the reader function returns.
    // Read all properties before that, or they count as unread, and don't let a callback given to
    // ReadComponent hold on to r.
    ComponentRegistry::Register(type,
                                [read](GameObject& go, const Json& props, PrefabContext& ctx) -> Component* {
                                    PropertyReader r(props, ctx);
                                    return read(go, r);
                                });
}

// Reads one property into a temporary and calls the setter only if the read succeeded. V may be a
// const reference, as in a setter taking const X&; decay_t turns it into a plain X that can be
// filled. T is deduced from both the target and the setter, so the two must name the same class.
template <class T, class V>
void ReadInto(PropertyReader& r, std::string_view key, T* target, void (T::*set)(V)) {
    std::decay_t<V> value{};
    if (r.Read(key, value)) (target->*set)(value);
}

// Shared by the alignment of texts and the childAlignment of layout groups. The array behind the
// list lives as long as the list, here for the whole program.
const std::initializer_list<std::pair<std::string_view, TextAnchor>> ANCHORS = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

/// "padding": {"left": l, "right": r, "top": t, "bottom": b} (any of them) or [l, r, t, b].
void ReadPadding(PropertyReader& r, LayoutGroup& group) {
    const Json* v = r.Raw("padding");
    if (!v) return;
    // Starting from the current padding lets an object name only some sides: {"left": 8} changes
    // the left and keeps the other three.
    RectOffset p = group.Padding();
    // The list form is all or nothing. [4, 4, 2.5, 2] holds a fraction, so it fails here, is no
    // object either, and ends in the warning.
    if (v->is_array() && v->size() == 4 &&
        std::all_of(v->begin(), v->end(), [](const Json& n) { return n.is_number_integer(); })) {
        p = {(*v)[0].get<int>(), (*v)[1].get<int>(), (*v)[2].get<int>(), (*v)[3].get<int>()};
    } else if (v->is_object()) {
        p.left = JsonGet(*v, "left", p.left);
        p.right = JsonGet(*v, "right", p.right);
        p.top = JsonGet(*v, "top", p.top);
        p.bottom = JsonGet(*v, "bottom", p.bottom);
    } else {
        r.Context().Warn(
            "property 'padding': expected {left, right, top, bottom} or [l, r, t, b] whole numbers");
        // Leaves the group's padding as it was.
        return;
    }
    group.SetPadding(p);
}

// Taking the base type makes T in ReadInto Graphic, which is the class these setters belong to,
// whichever component is being read.
void ReadGraphic(PropertyReader& r, Graphic& g) {
    ReadInto(r, "color", &g, &Graphic::SetColor);
    ReadInto(r, "raycastTarget", &g, &Graphic::SetRaycastTarget);
    ReadInto(r, "maskable", &g, &Graphic::SetMaskable);
}

// Used for buttons, toggles, dropdowns and input fields. Slider is not a Selectable and reads its
// own interactable.
void ReadSelectable(PropertyReader& r, Selectable& s) {
    ReadInto(r, "interactable", &s, &Selectable::SetInteractable);
    // Left without a value on purpose of the pattern used throughout: an enum variable is looked
    // at only after ReadEnum returned true.
    Selectable::Transition t;
    if (r.ReadEnum(
            "transition", t,
            {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}}))
        s.SetTransition(t);
    if (const Json* c = r.Raw("colors")) {
        // The block is edited as a copy and set once, so the tint is applied a single time.
        // Colours that are not named keep their current value.
        Selectable::ColorBlock block = s.Colors();
        // The nested object gets a reader of its own, so unknown keys inside "colors" are logged
        // when this block ends.
        PropertyReader inner(*c, r.Context());
        inner.Read("normal", block.normal);
        inner.Read("pressed", block.pressed);
        inner.Read("disabled", block.disabled);
        inner.Read("colorMultiplier", block.colorMultiplier);
        s.SetColors(block);
    }
    // The callback holds the component's address and not the reader. SetTargetGraphic also resets
    // the graphic tinted until then, which is the object's own if no other was set.
    r.ReadComponent<Graphic>("targetGraphic", "Graphic",
                             [sel = &s](Graphic* g) { sel->SetTargetGraphic(g); });
}

Component* ReadRectTransform(GameObject& go, PropertyReader& r) {
    // Other readers add a new component; this one reuses a RectTransform that the object already
    // has, so the properties land on that one.
    auto* rt = go.GetOrAddComponent<RectTransform>();
    // The setters run in this order whatever the order in the JSON. Where two of them affect the
    // same edge, the later one here decides.
    ReadInto(r, "anchorMin", rt, &RectTransform::SetAnchorMin);
    ReadInto(r, "anchorMax", rt, &RectTransform::SetAnchorMax);
    ReadInto(r, "pivot", rt, &RectTransform::SetPivot);
    ReadInto(r, "sizeDelta", rt, &RectTransform::SetSizeDelta);
    ReadInto(r, "anchoredPosition", rt, &RectTransform::SetAnchoredPosition);
    ReadInto(r, "offsetMin", rt, &RectTransform::SetOffsetMin);
    ReadInto(r, "offsetMax", rt, &RectTransform::SetOffsetMax);
    return rt;
}

Component* ReadCanvas(GameObject& go, PropertyReader& r) {
    auto* c = go.AddComponent<Canvas>();
    RenderMode mode;
    // Without "renderMode" there is no call at all, and the canvas stays in the mode it was
    // created with.
    if (r.ReadEnum("renderMode", mode,
                   {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                    {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                    {"WorldSpace", RenderMode::WorldSpace}}))
        c->SetRenderMode(mode);
    ReadInto(r, "sortingOrder", c, &Canvas::SetSortingOrder);
    ReadInto(r, "overrideSorting", c, &Canvas::SetOverrideSorting);
    ReadInto(r, "planeDistance", c, &Canvas::SetPlaneDistance);
    return c;
}

Component* ReadCanvasScaler(GameObject& go, PropertyReader& r) {
    auto* s = go.AddComponent<CanvasScaler>();
    CanvasScaler::ScaleMode mode;
    if (r.ReadEnum("uiScaleMode", mode,
                   {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                    {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}}))
        s->SetScaleMode(mode);
    // These values are passed on whatever the scale mode is, so a prefab may carry settings for a
    // mode it does not select.
    ReadInto(r, "scaleFactor", s, &CanvasScaler::SetConstantScaleFactor);
    ReadInto(r, "referenceResolution", s, &CanvasScaler::SetReferenceResolution);
    ReadInto(r, "matchWidthOrHeight", s, &CanvasScaler::SetMatchWidthOrHeight);
    return s;
}

Component* ReadCanvasGroup(GameObject& go, PropertyReader& r) {
    auto* g = go.AddComponent<CanvasGroup>();
    ReadInto(r, "alpha", g, &CanvasGroup::SetAlpha);
    // Separate from the "interactable" of a Selectable: this one is set on the group, and a
    // widget's own flag is not touched.
    ReadInto(r, "interactable", g, &CanvasGroup::SetInteractable);
    ReadInto(r, "blocksRaycasts", g, &CanvasGroup::SetBlocksRaycasts);
    return g;
}

Component* ReadImage(GameObject& go, PropertyReader& r) {
    auto* image = go.AddComponent<Image>();
    ReadGraphic(r, *image);
    std::shared_ptr<const Sprite> sprite;
    // The pointer is not needed again here, so it is moved into the image instead of copied.
    if (r.ReadSprite("sprite", sprite)) image->SetSprite(std::move(sprite));
    Image::Type type;
    if (r.ReadEnum("type", type,
                   {{"Simple", Image::Type::Simple},
                    {"Sliced", Image::Type::Sliced},
                    {"Filled", Image::Type::Filled}}))
        image->SetType(type);
    // The fill properties are read for all image types, not just Filled, so the type can be
    // switched later without losing them.
    ReadInto(r, "fillAmount", image, &Image::SetFillAmount);
    FillMethod method;
    if (r.ReadEnum("fillMethod", method,
                   {{"Horizontal", FillMethod::Horizontal},
                    {"Vertical", FillMethod::Vertical},
                    {"Radial360", FillMethod::Radial360}}))
        image->SetFillMethod(method);
    FillOrigin origin;
    if (r.ReadEnum("fillOrigin", origin,
                   {{"Left", FillOrigin::Left},
                    {"Right", FillOrigin::Right},
                    {"Bottom", FillOrigin::Bottom},
                    {"Top", FillOrigin::Top}}))
        image->SetFillOrigin(origin);
    ReadInto(r, "fillClockwise", image, &Image::SetFillClockwise);
    ReadInto(r, "fillCenter", image, &Image::SetFillCenter);
    ReadInto(r, "preserveAspect", image, &Image::SetPreserveAspect);
    // One number serves both axes: 1.5 becomes (1.5, 1.5), while [2, 1] is taken as it stands.
    // Other shapes give a warning and leave the scale alone.
    if (const Json* v = r.Raw("hitAreaScale")) {
        if (v->is_number()) {
            image->SetHitAreaScale({v->get<float>(), v->get<float>()});
        } else if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
            image->SetHitAreaScale({(*v)[0].get<float>(), (*v)[1].get<float>()});
        } else {
            r.Context().Warn("property 'hitAreaScale': expected a number or [x, y]");
        }
    }
    r.ReadMaterial(image->GetMaterial());
    // An action rather than a stored setting: false does the same as a missing key. It comes last
    // so that the sprite and the type are already in place.
    bool nativeSize = false;
    if (r.Read("setNativeSize", nativeSize) && nativeSize) image->SetNativeSize();
    return image;
}

Component* ReadText(GameObject& go, PropertyReader& r) {
    auto* text = go.AddComponent<Text>();
    ReadGraphic(r, *text);
    // One string serves both keys. Each setter runs only if its own key was read, so the text
    // can't end up as the font name.
    std::string s;
    if (r.Read("text", s)) text->SetText(s);
    if (r.Read("font", s)) text->SetFont(s);
    ReadInto(r, "fontSize", text, &Text::SetFontSize);
    ReadInto(r, "autoSize", text, &Text::SetAutoSize);
    // Both bounds start from the component's values, so a prefab may give just one. They go in
    // together because SetAutoSizeRange lifts a maximum below the minimum: 20 and 12 become 20 and
    // 20.
    int min = text->AutoSizeMin(), max = text->AutoSizeMax();
    // Two separate reads, not one condition joined by ||: that would skip the second read once the
    // first succeeded, and the maximum would be lost.
    bool hasMin = r.Read("autoSizeMin", min), hasMax = r.Read("autoSizeMax", max);
    if (hasMin || hasMax) text->SetAutoSizeRange(min, max);
    TextAnchor alignment;
    if (r.ReadEnum("alignment", alignment, ANCHORS)) text->SetAlignment(alignment);
    ReadInto(r, "wrap", text, &Text::SetWrap);
    VerticalOverflow overflow;
    if (r.ReadEnum("overflow", overflow,
                   {{"Overflow", VerticalOverflow::Overflow}, {"Truncate", VerticalOverflow::Truncate}}))
        text->SetOverflow(overflow);
    ReadInto(r, "lineSpacing", text, &Text::SetLineSpacing);
    ReadInto(r, "richText", text, &Text::SetRichText);
    ReadInto(r, "bold", text, &Text::SetBold);
    // The setter turns a negative width into 0, which means no outline.
    ReadInto(r, "outlineWidth", text, &Text::SetOutlineWidth);
    ReadInto(r, "outlineColor", text, &Text::SetOutlineColor);
    return text;
}

Component* ReadButton(GameObject& go, PropertyReader& r) {
    auto* b = go.AddComponent<Button>();
    ReadSelectable(r, *b);
    return b;
}

Component* ReadToggle(GameObject& go, PropertyReader& r) {
    auto* t = go.AddComponent<Toggle>();
    ReadSelectable(r, *t);
    // Goes before the group, so that SetGroup sees the starting value and can turn the others off
    // if this toggle is on. Loading a value raises no event on this toggle.
    ReadInto(r, "isOn", t, &Toggle::SetIsOnWithoutNotify);
    // SetGraphic shows or hides the graphic at once, to match the value read above.
    r.ReadComponent<Graphic>("graphic", "Graphic", [t](Graphic* g) { t->SetGraphic(g); });
    r.ReadComponent<ToggleGroup>("group", "ToggleGroup", [t](ToggleGroup* g) { t->SetGroup(g); });
    return t;
}

Component* ReadToggleGroup(GameObject& go, PropertyReader& r) {
    auto* g = go.AddComponent<ToggleGroup>();
    // Toggles are not listed here. They name their group in their own "group" property and join it
    // through SetGroup or when enabled.
    ReadInto(r, "allowSwitchOff", g, &ToggleGroup::SetAllowSwitchOff);
    return g;
}

Component* ReadSlider(GameObject& go, PropertyReader& r) {
    auto* s = go.AddComponent<Slider>();
    float min = s->MinValue(), max = s->MaxValue();
    // Read separately for the same reason as the auto-size bounds of a text: both keys must be
    // read even if the first one is found.
    bool hasMin = r.Read("minValue", min), hasMax = r.Read("maxValue", max);
    // The range must be set before the value, which is clamped to the range in force. With the
    // default 0 to 1, a value of 5 meant for 0 to 10 would be cut to 1. SetRange also pulls the
    // default value in: a minimum of 2 makes it 2.
    if (hasMin || hasMax) s->SetRange(min, max);
    ReadInto(r, "value", s, &Slider::SetValueWithoutNotify);
    Slider::Direction d;
    if (r.ReadEnum("direction", d,
                   {{"LeftToRight", Slider::Direction::LeftToRight},
                    {"RightToLeft", Slider::Direction::RightToLeft},
                    {"BottomToTop", Slider::Direction::BottomToTop},
                    {"TopToBottom", Slider::Direction::TopToBottom}}))
        s->SetDirection(d);
    // SetFillRect sets the anchors of the fill rectangle from the value, so anchors written for it
    // in the prefab are replaced at that point.
    r.ReadComponent<RectTransform>("fillRect", "RectTransform",
                                   [s](RectTransform* rt) { s->SetFillRect(rt); });
    ReadInto(r, "interactable", s, &Slider::SetInteractable);
    return s;
}

Component* ReadScrollRect(GameObject& go, PropertyReader& r) {
    auto* s = go.AddComponent<ScrollRect>();
    // Content and viewport are other objects' rectangles, so they are linked by callback; the
    // callbacks capture the pointer s by value because the local variable ends with this function.
    r.ReadComponent<RectTransform>("content", "RectTransform", [s](RectTransform* rt) { s->SetContent(rt); });
    r.ReadComponent<RectTransform>("viewport", "RectTransform",
                                   [s](RectTransform* rt) { s->SetViewport(rt); });
    ReadInto(r, "horizontal", s, &ScrollRect::SetHorizontal);
    ReadInto(r, "vertical", s, &ScrollRect::SetVertical);
    ScrollRect::MovementType t;
    if (r.ReadEnum("movementType", t,
                   {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                    {"Elastic", ScrollRect::MovementType::Elastic},
                    {"Clamped", ScrollRect::MovementType::Clamped}}))
        s->SetMovementType(t);
    // Handed over for all movement types, not just Elastic.
    ReadInto(r, "elasticity", s, &ScrollRect::SetElasticity);
    ReadInto(r, "inertia", s, &ScrollRect::SetInertia);
    ReadInto(r, "decelerationRate", s, &ScrollRect::SetDecelerationRate);
    return s;
}

// The part that rows, columns and grids share. Spacing stays with the callers, because the linear
// groups and the grid have setters of their own for it.
void ReadLayoutGroup(PropertyReader& r, LayoutGroup& g) {
    ReadPadding(r, g);
    TextAnchor alignment;
    if (r.ReadEnum("childAlignment", alignment, ANCHORS)) g.SetChildAlignment(alignment);
}

// One body for rows and columns, which differ here only in the type that is added. Each
// instantiation is an ordinary function that fits Factory.
template <class G> Component* ReadLinearGroup(GameObject& go, PropertyReader& r) {
    auto* g = go.AddComponent<G>();
    ReadLayoutGroup(r, *g);
    // The setters below belong to the base class. ReadInto needs target and setter to agree on T,
    // and passing g would give G on one side and the base on the other, which does not compile.
    HorizontalOrVerticalLayoutGroup* h = g;
    ReadInto(r, "spacing", h, &HorizontalOrVerticalLayoutGroup::SetSpacing);
    ReadInto(r, "childControlWidth", h, &HorizontalOrVerticalLayoutGroup::SetChildControlWidth);
    ReadInto(r, "childControlHeight", h, &HorizontalOrVerticalLayoutGroup::SetChildControlHeight);
    ReadInto(r, "childForceExpandWidth", h, &HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth);
    ReadInto(r, "childForceExpandHeight", h, &HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight);
    return g;
}

Component* ReadGrid(GameObject& go, PropertyReader& r) {
    auto* g = go.AddComponent<GridLayoutGroup>();
    ReadLayoutGroup(r, *g);
    ReadInto(r, "cellSize", g, &GridLayoutGroup::SetCellSize);
    ReadInto(r, "spacing", g, &GridLayoutGroup::SetSpacing);
    GridLayoutGroup::Constraint c;
    if (r.ReadEnum("constraint", c,
                   {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                    {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount}}))
        g->SetConstraint(c);
    // Read on its own, so a count may be given without a constraint and is passed on for Flexible
    // too.
    ReadInto(r, "constraintCount", g, &GridLayoutGroup::SetConstraintCount);
    return g;
}

Component* ReadLayoutElement(GameObject& go, PropertyReader& r) {
    auto* e = go.AddComponent<LayoutElement>();
    ReadInto(r, "ignoreLayout", e, &LayoutElement::SetIgnoreLayout);
    // A size that is missing makes no setter call. It is not turned into 0, which would be a size
    // like any other.
    ReadInto(r, "minWidth", e, &LayoutElement::SetMinWidth);
    ReadInto(r, "minHeight", e, &LayoutElement::SetMinHeight);
    ReadInto(r, "preferredWidth", e, &LayoutElement::SetPreferredWidth);
    ReadInto(r, "preferredHeight", e, &LayoutElement::SetPreferredHeight);
    ReadInto(r, "flexibleWidth", e, &LayoutElement::SetFlexibleWidth);
    ReadInto(r, "flexibleHeight", e, &LayoutElement::SetFlexibleHeight);
    return e;
}

Component* ReadFitter(GameObject& go, PropertyReader& r) {
    auto* f = go.AddComponent<ContentSizeFitter>();
    // Shared by both axes. The array behind this local list ends with the function, so it is fit
    // for direct calls only and not for a callback that may run later.
    const std::initializer_list<std::pair<std::string_view, ContentSizeFitter::FitMode>> modes = {
        {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
        {"MinSize", ContentSizeFitter::FitMode::MinSize},
        {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize},
    };
    ContentSizeFitter::FitMode m;
    // The axes are independent: naming one leaves the other in its default mode, and m is used
    // only right after a successful read.
    if (r.ReadEnum("horizontalFit", m, modes)) f->SetHorizontalFit(m);
    if (r.ReadEnum("verticalFit", m, modes)) f->SetVerticalFit(m);
    return f;
}

Component* ReadDimImage(GameObject& go, PropertyReader& r) {
    auto* dim = go.AddComponent<DimImage>();
    ReadGraphic(r, *dim);
    DimImage::HoleShape shape;
    if (r.ReadEnum("holeShape", shape,
                   {{"Circle", DimImage::HoleShape::Circle}, {"Rect", DimImage::HoleShape::Rect}}))
        dim->SetShape(shape);
    // The hole is given as a reference to another rectangle, not as numbers, so it is linked by
    // callback like other components.
    r.ReadComponent<RectTransform>("hole", "RectTransform", [dim](RectTransform* rt) { dim->SetHole(rt); });
    return dim;
}

Component* ReadPulseEffect(GameObject& go, PropertyReader& r) {
    auto* pulse = go.AddComponent<PulseEffect>();
    ReadInto(r, "period", pulse, &PulseEffect::SetPeriod);
    ReadInto(r, "scale", pulse, &PulseEffect::SetScale);
    ReadInto(r, "alpha", pulse, &PulseEffect::SetAlpha);
    // The callback captures the effect itself, so the target can be filled in after this reader
    // has returned.
    r.ReadComponent<Graphic>("target", "Graphic", [pulse](Graphic* g) { pulse->SetTarget(g); });
    return pulse;
}

Component* ReadDropdown(GameObject& go, PropertyReader& r) {
    auto* d = go.AddComponent<Dropdown>();
    ReadSelectable(r, *d);
    if (const Json* v = r.Raw("options")) {
        std::vector<std::string> options;
        bool ok = v->is_array();
        // Stops at the first entry that is not a text. For ["A", 2, "C"] ok turns false at 2, the
        // "A" already collected is dropped with the vector, and a warning replaces the call to
        // SetOptions. An empty list passes and sets no entries.
        for (size_t i = 0; ok && i < v->size(); ++i) {
            ok = (*v)[i].is_string();
            if (ok) options.push_back((*v)[i].get<std::string>());
        }
        if (ok)
            d->SetOptions(std::move(options));
        else
            r.Context().Warn("property 'options': expected a list of texts");
    }
    // Comes after the options, so the list that the index refers to is already there.
    ReadInto(r, "value", d, &Dropdown::SetValueWithoutNotify);
    r.ReadComponent<Text>("captionText", "Text", [d](Text* t) { d->SetCaptionText(t); });
    ReadInto(r, "itemHeight", d, &Dropdown::SetItemHeight);
    ReadInto(r, "fontSize", d, &Dropdown::SetFontSize);
    // Shared by the two sprite keys, so it is copied into the setters and not moved. If
    // "itemSprite" is missing, its setter is skipped and the list sprite does not carry over.
    std::shared_ptr<const Sprite> sprite;
    if (r.ReadSprite("listSprite", sprite)) d->SetListSprite(sprite);
    if (r.ReadSprite("itemSprite", sprite)) d->SetItemSprite(sprite);
    ReadInto(r, "listColor", d, &Dropdown::SetListColor);
    ReadInto(r, "itemColor", d, &Dropdown::SetItemColor);
    ReadInto(r, "selectedColor", d, &Dropdown::SetSelectedColor);
    ReadInto(r, "textColor", d, &Dropdown::SetTextColor);
    return d;
}

Component* ReadInputField(GameObject& go, PropertyReader& r) {
    auto* f = go.AddComponent<InputField>();
    ReadSelectable(r, *f);
    r.ReadComponent<Text>("textComponent", "Text", [f](Text* t) { f->SetTextComponent(t); });
    r.ReadComponent<Text>("placeholder", "Text", [f](Text* t) { f->SetPlaceholder(t); });
    // The limit and the content type are set before the text at the end, so both are in place when
    // it arrives.
    ReadInto(r, "characterLimit", f, &InputField::SetCharacterLimit);
    InputField::ContentType type;
    if (r.ReadEnum("contentType", type,
                   {{"Standard", InputField::ContentType::Standard},
                    {"DigitsOnly", InputField::ContentType::DigitsOnly}}))
        f->SetContentType(type);
    ReadInto(r, "passwordMask", f, &InputField::SetPasswordMask);
    std::string mask;
    if (r.Read("maskCharacter", mask)) {
        // Counts code points, not bytes: a bullet takes three bytes in UTF-8 and still counts as
        // one. An empty text counts 0 and a letter with a separate combining mark counts 2; both
        // give the warning and keep the current mask. The check also guarantees that begin() below
        // has something to read.
        if (Utf8::CodePointCount(mask) == 1)
            f->SetMaskCharacter(*Utf8::CodePoints(mask).begin());
        else
            r.Context().Warn("property 'maskCharacter': expected one character");
    }
    std::string text;
    // The starting text is set without telling listeners, as with the values of toggles, sliders
    // and dropdowns.
    if (r.Read("text", text)) f->SetTextWithoutNotify(text);
    return f;
}

// For components that take no properties here. The reader is ignored, so a property written for
// one of them stays unread and is logged.
template <class C> Component* ReadPlain(GameObject& go, PropertyReader&) {
    return go.AddComponent<C>();
}

} // namespace

// The strings are the type names that prefabs use, so renaming one breaks the prefabs that hold
// it. Call this before loading a prefab that uses any of them. A new component needs a reader
// above and a line here.
void RegisterUiComponents() {
    Add("RectTransform", ReadRectTransform);
    Add("Canvas", ReadCanvas);
    Add("CanvasScaler", ReadCanvasScaler);
    Add("CanvasGroup", ReadCanvasGroup);
    Add("GraphicRaycaster", ReadPlain<GraphicRaycaster>);
    Add("RectMask2D", ReadPlain<RectMask2D>);
    Add("EventTrigger", ReadPlain<EventTrigger>);
    Add("Image", ReadImage);
    Add("Text", ReadText);
    Add("Button", ReadButton);
    Add("Toggle", ReadToggle);
    Add("ToggleGroup", ReadToggleGroup);
    Add("Slider", ReadSlider);
    Add("ScrollRect", ReadScrollRect);
    Add("HorizontalLayoutGroup", ReadLinearGroup<HorizontalLayoutGroup>);
    Add("VerticalLayoutGroup", ReadLinearGroup<VerticalLayoutGroup>);
    Add("GridLayoutGroup", ReadGrid);
    Add("LayoutElement", ReadLayoutElement);
    Add("ContentSizeFitter", ReadFitter);
    Add("DimImage", ReadDimImage);
    Add("PulseEffect", ReadPulseEffect);
    Add("Dropdown", ReadDropdown);
    Add("InputField", ReadInputField);
}

} // namespace eng
