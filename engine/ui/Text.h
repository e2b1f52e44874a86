#pragma once
/// Draws UTF-8 text in its rectangle through the render module's text layout: size or auto-size, colour,
/// alignment, wrapping, overflow, `<color>` tags, and per-character queries and draw offsets (text waves).
/// Sizes and positions are in UI units; the canvas scale applies when drawing.
#include "engine/core/Redraw.h"
#include <string>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Text final : public Graphic, public ILayoutElement, public IRectTransformListener {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    /// The font file name ("NanumGothic.ttf"); empty uses the library's default face.
    const std::string& Font() const { return _font; }
    void SetFont(std::string fileName);
    int FontSize() const { return _settings.fontSize; }
    void SetFontSize(int size);
    bool AutoSize() const { return _settings.autoSize; }
    void SetAutoSize(bool on);
    int AutoSizeMin() const { return _settings.minSize; }
    int AutoSizeMax() const { return _settings.maxSize; }
    void SetAutoSizeRange(int min, int max);
    TextAnchor Alignment() const { return _settings.alignment; }
    void SetAlignment(TextAnchor alignment);
    bool Wrap() const { return _settings.wrap; }
    void SetWrap(bool on);
    VerticalOverflow Overflow() const { return _settings.verticalOverflow; }
    void SetOverflow(VerticalOverflow overflow);
    float LineSpacing() const { return _settings.lineSpacing; }
    void SetLineSpacing(float spacing);
    bool RichText() const { return _settings.richText; }
    void SetRichText(bool on);
    bool Bold() const { return _settings.bold; }
    void SetBold(bool on);
    /// A rim around every glyph, in UI units (0: none).
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width) {
        _outlineWidth = width < 0 ? 0 : width;
        Redraw::Mark();
    }
    Color OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color color) {
        _outlineColor = color;
        Redraw::Mark();
    }

    /// Lays the text out now if anything changed (queries below do this themselves).
    void Rebuild();
    const TextLayout& Layout();
    /// The size the text is drawn at (the auto-size result when on).
    int ResolvedFontSize();
    float PreferredWidth();
    float PreferredHeight();

    /// Characters after tags are removed.
    int CharacterCount();
    /// Blank and truncated characters are not visible.
    bool IsCharacterVisible(int index);
    /// The character's pen position on the baseline, in the rectangle's local space.
    Vec2 CharacterPosition(int index);
    /// Moves one character when drawing (local units); cleared by ClearCharacterOffsets or a text change.
    void SetCharacterOffset(int index, Vec2 offset);
    Vec2 CharacterOffset(int index) const;
    void ClearCharacterOffsets() { _offsets.clear(); }

    void Draw(UiDrawContext& ctx) override;
    float MinSize(int axis) const override { return 0; }
    float PreferredSize(int axis) const override;
    void OnRectTransformDimensionsChange() override { _dirty = true; }

private:
    void Changed(bool layoutToo = true);

    std::string _text;
    std::string _font;
    TextSettings _settings;
    TextLayout _layout;
    std::vector<Vec2> _offsets;
    bool _dirty = true;
    Vec2 _builtBox{-1, -1};
    Color _builtColor;
    float _outlineWidth = 0;
    Color _outlineColor{0, 0, 0, 1};
};

} // namespace eng
