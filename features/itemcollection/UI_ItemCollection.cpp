/*
 * Turns a group and level into a filled item popup. The static Open calls give the popup manager a
 * callback that runs Set on the popup; that Set looks the pair up in the item table and passes the
 * row on. The row is kept as a raw pointer in _prop, which both the lower area and UpdateUI read.
 * A tap in the lower area comes back into Set, and the same steps run for the new item.
 */
#include "features/itemcollection/UI_ItemCollection.h"

#include "data/BoardItemProperty.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "engine/base/Log.h"
#include "features/FeatureUi.h"
#include "features/itemcollection/UI_ItemCollection_Bottom.h"
#include "features/itemcollection/UI_ItemCollection_Cell.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Utilities.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

bool UI_ItemCollection::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    _titleText = Utilities::FindChild<UI_Text>(this, "text_Title");
    _currentItemImage = Utilities::FindChild<UI_Image>(this, "image_CurrentItem");
    _currentLevelText = Utilities::FindChild<UI_Text>(this, "text_CurrentLevel");
    if (eng::GameObject* cells = Utilities::FindChild(GetGameObject(), "area_Cells"))
        _cellParent = &cells->GetTransform();
    _bottom = Utilities::FindChild<UI_ItemCollection_Bottom>(this, "Bottom");
    return true;
}

void UI_ItemCollection::Set(IntPair groupValue) {
    eng::Log::InfoF("{} / {}", groupValue.x, groupValue.y);
    DataManager* data = Main::Data();
    const ItemDataSO* table = data ? data->ItemDataSo() : nullptr;
    Set(table ? table->GetProperty(groupValue) : nullptr);
}

// A null row returns before _prop is changed, so an item already shown stays as it is.
void UI_ItemCollection::Set(const BoardItemProperty* prop) {
    Initialize();
    if (!prop) {
        eng::Log::Warning("[UI_ItemCollection] no item to show");
        return;
    }
    _prop = prop;
    // The lower area reads the row back through Prop(), so _prop has to be assigned first.
    if (_bottom) _bottom->Set(this);
    UpdateUI();
}

void UI_ItemCollection::UpdateUI() {
    if (!_prop) return;
    DataManager* data = Main::Data();
    const ItemDataSO* table = data ? data->ItemDataSo() : nullptr;
    // Without a table the level line gets an empty list, while the title, picture and level text
    // below are still set from _prop.
    const ItemDataSO::Rows levels = table ? table->GetPropertiesByGroup(_prop->group) : ItemDataSO::Rows{};
    const BoardItemProperty* shown = _prop;
    _cells = GenerateCellsFromData().GenerateUI<const BoardItemProperty*, UI_ItemCollection_Cell>(
        levels, _cellParent, [shown](const BoardItemProperty* const& level, UI_ItemCollection_Cell* cell) {
            cell->Set(level, level->IsSameItem(*shown));
        });
    if (_titleText) _titleText->SetText(FeatureUi::ItemGroupName(_prop->group));
    if (_currentItemImage)
        _currentItemImage->SetSprite(FeatureUi::BoardItemSprite(_prop->group, _prop->value));
    if (_currentLevelText)
        _currentLevelText->SetText(FeatureUi::GeneralFormat("item_collection_level", _prop->value));
}

void UI_ItemCollection::Open(const BoardItemProperty* prop) {
    if (!prop) {
        eng::Log::Warning("[UI_ItemCollection] no item table row: nothing to show");
        return;
    }
    // Just the pair is passed on; Set finds the row again in the table.
    Open(IntPair{prop->group, prop->value});
}

void UI_ItemCollection::Open(IntPair groupValue) {
    UIManager* ui = Main::UI();
    if (!ui) return;
    ui->OpenPopup<UI_ItemCollection>([groupValue](UI_ItemCollection* popup) { popup->Set(groupValue); });
}
