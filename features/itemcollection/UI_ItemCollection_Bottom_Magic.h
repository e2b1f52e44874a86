#pragma once
/// How a magic tool works, as a small picture sum: the tool, the item it acts on and what comes out, with a
/// one-word summary.
#include <memory>
#include <string_view>

#include "ui/UI.h"

namespace eng {
class GameObject;
struct Sprite;
} // namespace eng
class BoardItemProperty;
class UI_Image;
class UI_Text;

class UI_ItemCollection_Bottom_Magic : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_ItemCollection_Bottom_Magic";
    /// The sample item the tools act on, and its next level.
    static constexpr int SAMPLE_GROUP = 101;
    static constexpr int SAMPLE_LEVEL = 4;
    /// The chest the opener acts on.
    static constexpr int CHEST_GROUP = 10;

    bool Initialize() override;
    void Set(const BoardItemProperty* prop);
    void SetStamp();
    void SetScissor();
    void SetClock();
    void SetDart();
    void SetJoker();
    void SetOpener();

    UI_Image* MagicItemImage() const { return _magicItemImage; }
    UI_Image* SubItemImage() const { return _subItemImage; }
    UI_Image* ResultItemImage() const { return _resultItemImage; }
    eng::GameObject* Bubble() const { return _bubbleTr; }
    UI_Text* SummaryText() const { return _summaryText; }

private:
    void Show(std::shared_ptr<const eng::Sprite> sub, bool bubble, std::shared_ptr<const eng::Sprite> result,
              std::string_view summary);

    UI_Image* _magicItemImage = nullptr;
    UI_Image* _subItemImage = nullptr;
    eng::GameObject* _bubbleTr = nullptr;
    UI_Image* _resultItemImage = nullptr;
    UI_Text* _summaryText = nullptr;
    const BoardItemProperty* _prop = nullptr;
};
