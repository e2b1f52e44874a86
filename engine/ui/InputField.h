#pragma once
/// A one-line text field. A tap focuses it; then the window's keyboard text (and an input method's
/// composition, shown as it is typed, as for Korean) goes in at the end, backspace takes the last character
/// off, and enter or a press anywhere else ends the edit. Headless runs type through injected input.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Text;

class InputField final : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType : uint8_t {
        /// Any printable character.
        Standard,
        /// 0 to 9 only.
        DigitsOnly
    };
    /// The caret blinks at this half period (unscaled seconds).
    static constexpr double CARET_BLINK_SECONDS = 0.5;

    const std::string& GetText() const { return _text; }
    /// Filtered and cut to the limit like typed text; raises OnValueChanged when it changes.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    /// Characters (code points) at most; 0: no limit.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType type);
    /// Shows one mask character per character instead of the text.
    bool PasswordMask() const { return _password; }
    void SetPasswordMask(bool on);
    char32_t MaskCharacter() const { return _maskCharacter; }
    void SetMaskCharacter(char32_t c);

    /// Where the text shows (rich text is turned off on it: typed text is never markup).
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    /// Shown while the text is empty.
    Text* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Text* text);

    /// Each change of the text, typed or set.
    Event<const std::string&>& OnValueChanged() { return _onValueChanged; }
    /// The text when an edit ends.
    Event<const std::string&>& OnEndEdit() { return _onEndEdit; }
    void RemoveAllListeners();

    bool IsFocused() const;
    void ActivateInputField();
    /// Ends the edit (OnEndEdit) if focused.
    void DeactivateInputField();
    /// What the text component shows now: the text or its mask, the composition, the caret.
    std::string DisplayText() const;

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string text, bool notify);
    /// The accepted characters of text, cut to the limit.
    std::string Filter(const std::string& text) const;
    void Type(const std::string& typed);
    void Backspace();
    void Refresh();

    std::string _text;
    int _characterLimit = 0;
    ContentType _contentType = ContentType::Standard;
    bool _password = false;
    char32_t _maskCharacter = U'*';
    WeakRef<Text> _textComponent;
    WeakRef<Text> _placeholder;
    Event<const std::string&> _onValueChanged;
    Event<const std::string&> _onEndEdit;
    double _focusTime = 0;
    std::string _shown;
};

} // namespace eng
