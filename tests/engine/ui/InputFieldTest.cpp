/*
 * Feeds injected text, editing keys and input-method composition to an input field and checks
 * three things apart: the stored text, the text shown, and the events sent. The fixture records
 * change and end-of-edit events in two lists. Input is taken in the next step and only by a
 * focused field, so tests tap the field first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        GameObject* go = MakeImage("InputItem", canvas, {100, 1000, 600, 100});
        field = go->AddComponent<InputField>();
        text = MakeRect("Text", go, {0, 0, 600, 100})->AddComponent<Text>();
        placeholder = MakeRect("Placeholder", go, {0, 0, 600, 100})->AddComponent<Text>();
        placeholder->SetText("code");
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        field->OnValueChanged().Add(this, [this](const std::string& t) { changes.push_back(t); });
        field->OnEndEdit().Add(this, [this](const std::string& t) { ends.push_back(t); });
    }
    // The engine (the base's) shuts down after this fixture's members are gone: the edit it ends then must
    // not reach them.
    void TearDown() override { field->RemoveAllListeners(); }
    // A failed assertion here returns from this helper only; the test that called it goes on.
    void Focus() {
        Tap({400, 1050});
        Step();
        ASSERT_TRUE(field->IsFocused());
    }
    void Type(const std::string& s) {
        Input::InjectText(s);
        Step();
    }
    void Key(EditKey key) {
        Input::InjectKey(key);
        Step();
    }
    /// The shown text without the blinking caret.
    std::string Shown() {
        // Only one trailing bar is removed, so tests using this should not type text that itself
        // ends in '|'.
        std::string s = text->GetText();
        if (!s.empty() && s.back() == '|') s.pop_back();
        return s;
    }

    GameObject* canvas = nullptr;
    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

} // namespace

TEST_F(InputFieldTest, AMaskedDigitsOnlyFieldTakesTypedDigitsUpToItsLimit) {
    field->SetContentType(InputField::ContentType::DigitsOnly);
    field->SetPasswordMask(true);
    field->SetCharacterLimit(7);
    Type("123"); // not focused yet: nothing goes in
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(placeholder->IsEnabled());
    Focus();
    EXPECT_TRUE(Input::TextInputActive());
    // The letter and the space are dropped, leaving 5917. Of the next four digits only three fit
    // under the limit of 7, which gives 5917203.
    Type("59a1 7");
    Type("2034");
    EXPECT_EQ(field->GetText(), "5917203");
    EXPECT_EQ(Shown(), "*******");
    EXPECT_FALSE(placeholder->IsEnabled());
    // One event per batch of text, carrying the text after filtering and cutting, not one per
    // character.
    EXPECT_EQ(changes, (std::vector<std::string>{"5917", "5917203"}));
    Key(EditKey::Backspace);
    EXPECT_EQ(field->GetText(), "591720");
    Key(EditKey::Enter);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputActive());
    EXPECT_EQ(ends, (std::vector<std::string>{"591720"}));
    // Read directly and not through Shown(), which would hide a leftover caret.
    EXPECT_EQ(text->GetText(), "******") << "no caret once the edit ended";
}

TEST_F(InputFieldTest, CompositionShowsUntilCommittedAndBackspaceTakesWholeCharacters) {
    Focus();
    Input::InjectComposition("\xed\x95\x98"); // 하, still being composed
    Step();
    // The composition is shown but is not part of the field's text until it is committed.
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(Shown(), "\xed\x95\x98");
    EXPECT_FALSE(placeholder->IsEnabled());
    Key(EditKey::Backspace); // the input method's own editing
    EXPECT_EQ(Shown(), "\xed\x95\x98");
    Type("\xed\x95\x9c"); // 한 committed
    Type("\xea\xb8\x80"); // 글
    EXPECT_EQ(field->GetText(), "\xed\x95\x9c\xea\xb8\x80");
    // One key press removes all three UTF-8 bytes of the last character.
    Key(EditKey::Backspace);
    EXPECT_EQ(field->GetText(), "\xed\x95\x9c");
    Type("<color=#FF0000>x");
    EXPECT_EQ(Shown(), "\xed\x95\x9c<color=#FF0000>x") << "typed text is never markup";
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditAndSettingTextFiltersWithoutNotifying) {
    Focus();
    Type("101_3");
    // The field ends at x 700, so this press lands outside it and ends the edit.
    Tap({900, 300});
    Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"101_3"}));
    // Typed after the focus is gone, so the field must ignore it.
    Type("4");
    EXPECT_EQ(field->GetText(), "101_3");

    changes.clear();
    field->SetContentType(InputField::ContentType::DigitsOnly);
    // A new content type filters the text already there: 101_3 loses its underscore. No change
    // event is sent.
    EXPECT_EQ(field->GetText(), "1013");
    field->SetTextWithoutNotify("12\n34");
    // The line break is filtered out like any other non-digit.
    EXPECT_EQ(field->GetText(), "1234");
    EXPECT_TRUE(changes.empty());
    field->RemoveAllListeners();
    field->SetText("9");
    EXPECT_TRUE(changes.empty());

    // Only one field is focused at a time.
    GameObject* second = MakeImage("InputWave", canvas, {100, 600, 600, 100});
    auto* other = second->AddComponent<InputField>();
    field->ActivateInputField();
    other->ActivateInputField();
    // Activating the second field takes the focus from the first without a tap.
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(other->IsFocused());
}
