#pragma once
/// The speech bubble of the tutorial spotlight: the guide character beside a line of text.
#include <memory>

#include "board/scene/FocusTarget.h"
#include "ui/UI.h"

class Character;
class CharacterObject;
class UI_Text;

class UI_Focus_Msg : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Focus_Msg";
    /// The character table's id of the guide shown in the bubble.
    static constexpr int GUIDE_CHARACTER_ID = 1;

    bool Initialize() override;
    /// The text, the guide playing the message's animation; the guide counts as seen in the collection.
    void Set(const FocusMsg& msg);
    /// The bubble's rectangle, once initialised.
    eng::RectTransform* Rect();

    UI_Text* BubbleText() const { return _bubbleText; }
    CharacterObject* Guide() const { return _chSkeleton; }

private:
    UI_Text* _bubbleText = nullptr;
    CharacterObject* _chSkeleton = nullptr;
    std::shared_ptr<Character> _guide;
};
