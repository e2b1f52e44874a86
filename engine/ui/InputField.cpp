/*
 * Keeps a line of text, edits it from keyboard input while focused, and mirrors it into a Text
 * component. At most one field has focus, held in a static reference shared by the whole class.
 * Update feeds each frame's text and keys to Type and Backspace; these, like the public setters,
 * go through Set, which filters, stores, notifies on request and refreshes. Refresh then derives
 * the visible string and the placeholder's state from the stored text, the composition and the
 * caret.
 */
#include "engine/ui/InputField.h"

#include "engine/base/Utf8.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

/// The one field that takes keyboard text.
WeakRef<InputField>& Focused() {
    static WeakRef<InputField> field;
    return field;
}

std::string Masked(std::string_view text, char32_t mask) {
    std::string out;
    // Counts code points, not bytes, so a three-byte Korean syllable shows as one mask character.
    for (size_t i = Utf8::CodePointCount(text); i > 0; --i)
        Utf8::Append(out, mask);
    return out;
}

} // namespace

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    // Runs the present text through the filter again, so a lower limit cuts it at once, without
    // raising OnValueChanged.
    Set(_text, false);
}

void InputField::SetContentType(ContentType type) {
    _contentType = type;
    Set(_text, false);
}

void InputField::SetPasswordMask(bool on) {
    _password = on;
    Refresh();
}

void InputField::SetMaskCharacter(char32_t c) {
    _maskCharacter = c;
    Refresh();
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    if (text) text->SetRichText(false);
    _shown.clear();
    Refresh();
}

void InputField::SetPlaceholder(Text* text) {
    _placeholder = text;
    Refresh();
}

void InputField::RemoveAllListeners() {
    _onValueChanged.Clear();
    _onEndEdit.Clear();
}

bool InputField::IsFocused() const {
    return Focused().Get() == this;
}

void InputField::ActivateInputField() {
    if (IsFocused() || !IsActiveAndEnabled() || !IsInteractable()) return;
    // The other field's edit ends first, so its OnEndEdit listeners run before this field takes
    // focus.
    if (InputField* other = Focused().Get()) other->DeactivateInputField();
    Focused() = this;
    _focusTime = Time::UnscaledTime();
    auto* rt = GetComponent<RectTransform>();
    Input::SetTextInputActive(true, rt ? rt->ScreenRect() : Rect{});
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!IsFocused()) return;
    // Focus goes before the listeners run, so a listener that calls DeactivateInputField again
    // returns at the first check instead of raising OnEndEdit twice.
    Focused().Reset();
    Input::SetTextInputActive(false);
    Refresh();
    // Listeners get a copy because one may call SetText, which would change the string they are
    // reading.
    std::string text = _text;
    _onEndEdit.Raise(text);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button == 0) ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!IsFocused()) return;
    // A press anywhere but on the field ends the edit.
    for (const PointerEvent& e : Input::FramePointerEvents()) {
        if (e.kind != PointerEvent::Kind::Down) continue;
        GameObject* top = EventSystem::RaycastTop(e.position);
        // Hitting the field's own object or one of its descendants keeps the edit going; hitting
        // nothing ends it.
        if (!top || (top != GetGameObject() && !top->GetTransform().IsChildOf(&GetTransform()))) {
            DeactivateInputField();
            return;
        }
    }
    // Text goes in before the keys are handled, so characters arriving in the same frame as enter
    // still belong to the edit.
    if (!Input::FrameText().empty()) Type(Input::FrameText());
    for (EditKey key : Input::FrameKeys()) {
        if (key == EditKey::Enter) {
            DeactivateInputField();
            return;
        }
        // While an input method composes, its own editing takes backspace.
        if (key == EditKey::Backspace && Input::Composition().empty()) Backspace();
    }
    // Needed each focused frame even without input, as the caret blinks and the composition can
    // change.
    Refresh();
}

std::string InputField::Filter(const std::string& text) const {
    std::string out;
    int count = 0;
    for (char32_t c : Utf8::CodePoints(text)) {
        // Counts accepted characters, so rejected ones use up no room: with a limit of 3 and
        // digits only, "1a234" becomes "123".
        if (_characterLimit > 0 && count >= _characterLimit) break;
        if (c < 0x20 || c == 0x7F || c == Utf8::REPLACEMENT) continue;
        if (_contentType == ContentType::DigitsOnly && (c < U'0' || c > U'9')) continue;
        Utf8::Append(out, c);
        ++count;
    }
    return out;
}

void InputField::Set(std::string text, bool notify) {
    std::string accepted = Filter(text);
    // Compares after filtering, so a keystroke that is filtered out or over the limit raises no
    // event.
    if (accepted != _text) {
        _text = std::move(accepted);
        if (notify) {
            std::string copy = _text;
            _onValueChanged.Raise(copy);
        }
    }
    Refresh();
}

void InputField::Type(const std::string& typed) {
    Set(_text + typed, true);
}

void InputField::Backspace() {
    if (_text.empty()) return;
    // For "é", bytes C3 A9, this starts at A9, a continuation byte, and the loop steps back to C3,
    // so both bytes go.
    size_t end = _text.size() - 1;
    // Back over UTF-8 continuation bytes to the last character's start.
    while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80)
        --end;
    Set(_text.substr(0, end), true);
}

std::string InputField::DisplayText() const {
    std::string out = _password ? Masked(_text, _maskCharacter) : _text;
    if (!IsFocused()) return out;
    const std::string& composing = Input::Composition();
    out += _password ? Masked(composing, _maskCharacter) : composing;
    // Whole half periods since focus decide the caret: 0.3 s gives 0 and shows it, 0.7 s gives 1
    // and hides it, 1.2 s gives 2 and shows it again.
    if (int64_t((Time::UnscaledTime() - _focusTime) / CARET_BLINK_SECONDS) % 2 == 0) out += "|";
    return out;
}

void InputField::Refresh() {
    if (Text* t = _textComponent.Get()) {
        std::string shown = DisplayText();
        // Also compares the component's own text, so a change made to it from elsewhere is
        // overwritten at the next refresh.
        if (shown != _shown || t->GetText() != shown) {
            t->SetText(shown);
            _shown = std::move(shown);
        }
    }
    if (Text* p = _placeholder.Get()) {
        bool show = _text.empty() && (!IsFocused() || Input::Composition().empty());
        if (p->IsEnabled() != show) p->SetEnabled(show);
    }
}

} // namespace eng
