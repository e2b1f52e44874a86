#pragma once
/// A screen element showing a text label.
#include <string>

#include "engine/base/Math.h"
#include "engine/render/TextLayout.h"
#include "ui/UI.h"

namespace eng {
class Text;
}

class UI_Text : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Text";

    bool Initialize() override;

    std::string Text() const;
    void SetText(std::string text);
    eng::Color Color();
    /// The label component itself.
    eng::Text* TextLabel();

    UI_Text* SetColor(eng::Color color);
    /// A negative size switches automatic sizing on; any other value sets the font size and leaves automatic
    /// sizing as it is.
    UI_Text* SetSize(int size);
    UI_Text* SetAlignment(eng::TextAnchor alignment);

private:
    eng::Text* _txt = nullptr;
};
