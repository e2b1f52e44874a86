#pragma once
/// The lower area of the item information popup: what an origin produces, which origin makes an item, or
/// what a magic tool does.
#include <string_view>
#include <vector>

#include "frame/types/IntPair.h"
#include "ui/UI.h"

namespace eng {
class GameObject;
class Transform;
} // namespace eng
class BoardItemProperty;
class UI_Button;
class UI_ItemCollection;
class UI_ItemCollection_Bottom_Magic;
class UI_Text;

class UI_ItemCollection_Bottom : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_ItemCollection_Bottom";
    /// The picture child of a lower cell.
    static constexpr std::string_view CELL_IMAGE = "image_Item";
    /// The template further lower cells are built from.
    static constexpr std::string_view CELL_TEMPLATE = "Cell_ItemCollection_Bottom";

    bool Initialize() override;
    /// Binds the owning popup and updates.
    void Set(UI_ItemCollection* collection);
    void UpdateUI();
    /// What an origin produces: levels 1 and 2 of each spawned group, else its fixed spawn items.
    static std::vector<IntPair> GetGroupValues(const BoardItemProperty& prop);
    /// One button per pair, showing its board sprite; a tap shows that item in the owning popup.
    void GenerateCells(const std::vector<IntPair>& targetData);

    const std::vector<UI_Button*>& Cells() const { return _cells; }
    UI_Text* TitleText() const { return _titleText; }
    UI_ItemCollection_Bottom_Magic* Magic() const { return _magicBottom; }
    /// The title bar (the title text's parent), shown or hidden as a whole.
    eng::GameObject* TitleBar() const;
    eng::Transform* CellArea() const { return _cellParent; }

private:
    UI_Text* _titleText = nullptr;
    eng::Transform* _cellParent = nullptr;
    UI_ItemCollection* _itemCollection = nullptr;
    UI_ItemCollection_Bottom_Magic* _magicBottom = nullptr;
    std::vector<UI_Button*> _cells;
};
