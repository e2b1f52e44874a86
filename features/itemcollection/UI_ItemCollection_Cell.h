#pragma once
/// One level of the item information popup's level line: the picture once discovered (or while viewed),
/// else a question mark, and the one-time registration reward of 1 diamond.
#include <string_view>

#include "ui/UI.h"

namespace eng {
class GameObject;
}
class BoardItemProperty;
class UI_Button;
class UI_Image;
class UI_Text;

class UI_ItemCollection_Cell : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_ItemCollection_Cell";
    /// Set by the board tutorial once it has shown this popup; before that no level pays.
    static constexpr const char* TUTORIAL_FLAG = "game_scene_tutorial/show_item_collection";
    static constexpr const char* FRAME = "ui_item_collection_Object_Frame";
    static constexpr const char* FRAME_SELECTED = "ui_item_collection_Object_Frame_on";

    bool Initialize() override;
    void Set(const BoardItemProperty* prop, bool isSelected);
    /// Shows the reward button while the level is discovered, unclaimed and the tutorial has introduced it.
    void UpdateReward();
    /// Claims the reward: 1 diamond, flown from the button; counted as claimed for the collection book too.
    void OnButton();

    const BoardItemProperty* Prop() const { return _prop; }
    bool IsRegistered() const { return _isRegistered; }
    bool IsRewarded() const { return _isRewarded; }
    UI_Button* RewardButton() const { return _rewardButton; }

private:
    UI_Image* _bgImage = nullptr;
    UI_Image* _cellImage = nullptr;
    eng::GameObject* _questionMark = nullptr;
    UI_Text* _lvText = nullptr;
    UI_Button* _rewardButton = nullptr;
    const BoardItemProperty* _prop = nullptr;
    bool _isRegistered = false;
    bool _isRewarded = false;
};
