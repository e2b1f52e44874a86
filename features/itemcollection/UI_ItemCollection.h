#pragma once
/// The item information popup: the whole level line of an item's group with the item framed, its picture,
/// group name and level, and below what the item is made by, what it makes or what the tool does. Items
/// shown below are buttons that show that item in the same popup.
#include <string_view>
#include <vector>

#include "frame/types/IntPair.h"
#include "ui/UI_Popup.h"

namespace eng {
class Transform;
}
class BoardItemProperty;
class UI_Image;
class UI_ItemCollection_Bottom;
class UI_ItemCollection_Cell;
class UI_Text;

class UI_ItemCollection : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_ItemCollection";

    bool Initialize() override;
    /// The item of the table row (group, level); a pair the table lacks shows nothing and is logged.
    void Set(IntPair groupValue);
    /// Shows the item: the level line and picture above, the lower area below.
    void Set(const BoardItemProperty* prop);
    /// The level line, title, picture and level text of the shown item.
    void UpdateUI();

    const BoardItemProperty* Prop() const { return _prop; }
    const std::vector<UI_ItemCollection_Cell*>& Cells() const { return _cells; }
    UI_ItemCollection_Bottom* Bottom() const { return _bottom; }

    /// Opens the popup through the popup manager for the row (none: nothing opens) and shows it.
    static void Open(const BoardItemProperty* prop);
    /// The same for an item of the table (group, level).
    static void Open(IntPair groupValue);

private:
    UI_Text* _titleText = nullptr;
    UI_Image* _currentItemImage = nullptr;
    UI_Text* _currentLevelText = nullptr;
    eng::Transform* _cellParent = nullptr;
    std::vector<UI_ItemCollection_Cell*> _cells;
    UI_ItemCollection_Bottom* _bottom = nullptr;
    const BoardItemProperty* _prop = nullptr;
};
