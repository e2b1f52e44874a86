/*
 * Stores text settings and lays the text out only when a draw or a query needs it. Setters call
 * Changed, which marks the layout stale and asks for a redraw; Rebuild later does the work, if
 * anything it depends on differs from the last build. Character offsets and the outline are handed
 * over with each draw, so changing them needs no new layout.
 */
#include "engine/ui/Text.h"
#include "engine/core/Redraw.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// layoutToo is false for alignment and vertical overflow: the text itself is laid out again, but
// no layout rebuild is requested for its rectangle.
void Text::Changed(bool layoutToo) {
    _dirty = true;
    Redraw::Mark();
    if (!layoutToo) return;
    if (auto* rt = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Text::SetText(std::string text) {
    if (_text == text) return;
    _text = std::move(text);
    // Offsets belong to character indices, which mean other characters in the new text.
    _offsets.clear();
    Changed();
}

void Text::SetFont(std::string fileName) {
    if (_font == fileName) return;
    _font = std::move(fileName);
    Changed();
}

void Text::SetFontSize(int size) {
    if (_settings.fontSize == size) return;
    _settings.fontSize = size;
    Changed();
}

void Text::SetAutoSize(bool on) {
    if (_settings.autoSize == on) return;
    _settings.autoSize = on;
    Changed();
}

void Text::SetAutoSizeRange(int min, int max) {
    _settings.minSize = min;
    _settings.maxSize = max < min ? min : max;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    _settings.alignment = alignment;
    Changed(false);
}

void Text::SetWrap(bool on) {
    if (_settings.wrap == on) return;
    _settings.wrap = on;
    Changed();
}

void Text::SetOverflow(VerticalOverflow overflow) {
    _settings.verticalOverflow = overflow;
    Changed(false);
}

void Text::SetLineSpacing(float spacing) {
    if (_settings.lineSpacing == spacing) return;
    _settings.lineSpacing = spacing;
    Changed();
}

void Text::SetRichText(bool on) {
    if (_settings.richText == on) return;
    _settings.richText = on;
    Changed();
}

void Text::SetBold(bool on) {
    if (_settings.bold == on) return;
    _settings.bold = on;
    Changed();
}

void Text::Rebuild() {
    RectTransform* rt = GetRectTransform();
    Vec2 box = rt ? rt->Size() : Vec2{};
    // The colour lives in the base class and the box in the RectTransform, and neither calls
    // Changed, so both are compared with what the last build used.
    if (!_dirty && box == _builtBox && GetColor() == _builtColor) return;
    FontLibrary* fonts = UiSystem::Fonts();
    if (!fonts) {
        // One warning serves all texts. The dirty flag and the built values stay untouched on this
        // path, so a later call tries again.
        static bool warned = false;
        if (!warned) Log::Warning("[Text] no font library set for the UI; texts stay empty");
        warned = true;
        return;
    }
    // Work on a copy: the resolved font, the colour and the box belong to this build and must not
    // end up in the stored settings.
    TextSettings settings = _settings;
    // An empty name takes the default face. A named font is looked up first and opened only if
    // Find has no face for it.
    settings.font = _font.empty() ? fonts->DefaultFace() : fonts->Find(_font);
    if (settings.font == NO_FONT && !_font.empty()) settings.font = fonts->Open(_font);
    // Tag colours replace the text's colour, so it goes into the layout; transition colours tint the draw.
    settings.color = GetColor();
    settings.boxSize = box;
    _layout.Build(*fonts, _text, settings);
    _builtBox = box;
    _builtColor = GetColor();
    _dirty = false;
}

// The reference points at a member that the next rebuild refills, so don't hold on to it, or to
// its characters, across a change.
const TextLayout& Text::Layout() {
    Rebuild();
    return _layout;
}

int Text::ResolvedFontSize() {
    return Layout().FontSize();
}

float Text::PreferredWidth() {
    return Layout().PreferredWidth();
}

float Text::PreferredHeight() {
    return Layout().PreferredHeight();
}

// The layout interface asks through a const method, yet measuring may have to rebuild, hence the
// cast. Axis 0 is the width, any other value the height.
float Text::PreferredSize(int axis) const {
    auto* self = const_cast<Text*>(this);
    return axis == 0 ? self->PreferredWidth() : self->PreferredHeight();
}

int Text::CharacterCount() {
    return int(Layout().Chars().size());
}

bool Text::IsCharacterVisible(int index) {
    const auto& chars = Layout().Chars();
    return index >= 0 && index < int(chars.size()) && chars[size_t(index)].visible;
}

Vec2 Text::CharacterPosition(int index) {
    const auto& chars = Layout().Chars();
    if (index < 0 || index >= int(chars.size())) return {};
    RectTransform* rt = GetRectTransform();
    Vec2 min = rt ? rt->GetRect().Min() : Vec2{};
    return min + chars[size_t(index)].origin;
}

void Text::SetCharacterOffset(int index, Vec2 offset) {
    if (index < 0) return;
    // Index 4 on an empty list makes five entries. The character count is not consulted, so
    // setting an offset does not force a layout.
    if (size_t(index) >= _offsets.size()) _offsets.resize(size_t(index) + 1);
    if (_offsets[size_t(index)] == offset) return;
    _offsets[size_t(index)] = offset;
    Redraw::Mark();
}

Vec2 Text::CharacterOffset(int index) const {
    return index >= 0 && size_t(index) < _offsets.size() ? _offsets[size_t(index)] : Vec2{};
}

void Text::Draw(UiDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    if (!rt || _text.empty()) return;
    Rebuild();
    if (_layout.Glyphs().empty()) return;
    Color tint = RendererColor();
    tint.a *= ctx.groupAlpha;
    // Zero alpha in the text's own colour skips the whole draw, even if tags give some characters
    // another colour.
    if (tint.a <= 0 || GetColor().a <= 0) return;
    ScreenPlacement p = Place(rt->GetRect(), ctx.camera);
    TextDraw draw;
    // The layout box is in UI units; place its centre on the rect's centre and scale about it.
    draw.origin = p.dest.Center() - _layout.BoxSize() * 0.5f;
    // For a rect centred on (100, 50) and a box of 40 by 20 the origin is (80, 40).
    draw.scale = p.pixelScale;
    draw.rotation = p.rotation;
    draw.pivot = {0.5f, 0.5f};
    draw.tint = tint;
    draw.charOffsets = _offsets;
    draw.outlineWidth = _outlineWidth;
    draw.outlineColor = _outlineColor;
    ctx.renderer.DrawText(_layout, draw);
}

} // namespace eng
