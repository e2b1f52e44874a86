/*
 * Wraps the label component on the same object. Without a label, writes do nothing and reads give
 * an empty string or white.
 */
#include "ui/UI_Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

bool UI_Text::Initialize() {
    if (!UI::Initialize()) return false;
    _txt = GetGameObject()->GetComponent<eng::Text>();
    return true;
}

// Being const, this does not run Initialize as the other accessors do, so it gives an empty string
// until the label has been looked up.
std::string UI_Text::Text() const {
    return _txt ? _txt->GetText() : std::string();
}

void UI_Text::SetText(std::string text) {
    Initialize();
    if (_txt) _txt->SetText(std::move(text));
}

eng::Color UI_Text::Color() {
    Initialize();
    return _txt ? _txt->GetColor() : eng::Color::White();
}

eng::Text* UI_Text::TextLabel() {
    Initialize();
    return _txt;
}

UI_Text* UI_Text::SetColor(eng::Color color) {
    Initialize();
    if (_txt) _txt->SetColor(color);
    return this;
}

UI_Text* UI_Text::SetSize(int size) {
    Initialize();
    if (!_txt) return this;
    if (size < 0)
        _txt->SetAutoSize(true);
    else
        _txt->SetFontSize(size);
    return this;
}

UI_Text* UI_Text::SetAlignment(eng::TextAnchor alignment) {
    Initialize();
    if (_txt) _txt->SetAlignment(alignment);
    return this;
}
