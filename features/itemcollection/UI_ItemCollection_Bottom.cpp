/*
 * Chooses what to show under the item by its type: a titled row of item buttons, or the magic tool
 * picture. Set stores the owning popup and calls UpdateUI, which hides all three areas, reads the
 * item back from the owner and turns on just those the type needs. GenerateCells builds the
 * buttons, and a tap calls Set on the owner, which in turn calls Set here, so the area rebuilds
 * itself for the tapped item.
 */
#include "features/itemcollection/UI_ItemCollection_Bottom.h"

#include "board/model/ItemManager.h"
#include "board/orders/CustomerQuestManager.h"
#include "data/BoardItemProperty.h"
#include "data/ConvertValue.h"
#include "data/CustomerQuestProperty.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "features/FeatureUi.h"
#include "features/itemcollection/UI_ItemCollection.h"
#include "features/itemcollection/UI_ItemCollection_Bottom_Magic.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Utilities.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

namespace {

const ItemDataSO* ItemTable() {
    DataManager* data = Main::Data();
    return data ? data->ItemDataSo() : nullptr;
}

} // namespace

bool UI_ItemCollection_Bottom::Initialize() {
    // Set calls this every time, but the child lookups and the template naming run only when the
    // base call returns true.
    if (!UI::Initialize()) return false;
    _titleText = Utilities::FindChild<UI_Text>(this, "text_BottomTitle");
    if (eng::GameObject* cells = Utilities::FindChild(GetGameObject(), "area_Cells"))
        _cellParent = &cells->GetTransform();
    _magicBottom = Utilities::FindChild<UI_ItemCollection_Bottom_Magic>(this, "area_MagicItem");
    // The cells are plain buttons: name the template they are copied from.
    if (UI_Button* first = GenerateCellsFromData().FindFirstValidTemplateUI<UI_Button>(_cellParent))
        first->SetPoolKey(std::string(CELL_TEMPLATE));
    return true;
}

eng::GameObject* UI_ItemCollection_Bottom::TitleBar() const {
    return _titleText ? _titleText->GetGameObject()->Parent() : nullptr;
}

void UI_ItemCollection_Bottom::Set(UI_ItemCollection* collection) {
    Initialize();
    _itemCollection = collection;
    UpdateUI();
}

void UI_ItemCollection_Bottom::UpdateUI() {
    // Everything is hidden before the item is checked, so a missing owner or item leaves the area
    // blank and no part of the previous item stays visible.
    eng::GameObject* titleBar = TitleBar();
    if (titleBar) titleBar->SetActive(false);
    if (_cellParent) _cellParent->GetGameObject()->SetActive(false);
    if (_magicBottom) _magicBottom->GetGameObject()->SetActive(false);
    const BoardItemProperty* prop = _itemCollection ? _itemCollection->Prop() : nullptr;
    if (!prop) return;
    auto showTitle = [&](std::string_view key) {
        if (titleBar) titleBar->SetActive(true);
        if (_titleText) _titleText->SetText(FeatureUi::General(key));
    };
    ItemManager* items = Main::Item();
    switch (prop->itemType) {
    case ItemType::Origin:
        showTitle("item_collection_available_title");
        GenerateCells(GetGroupValues(*prop));
        break;
    case ItemType::A:
    case ItemType::B:
    case ItemType::C:
        showTitle("item_collection_origin_title");
        // The braces make a list of one pair, so one origin is shown; without an item manager the
        // list still holds one default pair.
        GenerateCells({items ? items->GetHighestOrigin(prop->group) : IntPair{}});
        break;
    case ItemType::CustomerQuest: {
        showTitle("item_collection_origin_title");
        // The origin is found through the quest: the item's group gives the quest row, whose
        // generatorId is passed as the origin group. 0 is passed when no quest is found.
        CustomerQuestManager* quests = Main::CustomerQuest();
        const CustomerQuestProperty* quest = quests ? quests->GetQuestPropertyByGroup(prop->group) : nullptr;
        const int generator = quest ? quest->generatorId : 0;
        GenerateCells({items ? items->GetHighestOriginByOriginGroup(generator) : IntPair{}});
        break;
    }
    case ItemType::MagicTool:
        if (_magicBottom) {
            _magicBottom->GetGameObject()->SetActive(true);
            _magicBottom->Set(prop);
        }
        break;
    default:
        break;
    }
}

// Spawn groups win: spawnItems is read only when there are none. Groups 101 and 102 give (101,1),
// (101,2), (102,1), (102,2) in that order, and a repeated group gives repeated pairs.
std::vector<IntPair> UI_ItemCollection_Bottom::GetGroupValues(const BoardItemProperty& prop) {
    std::vector<IntPair> pairs;
    if (!prop.spawnGroupIds.empty()) {
        for (int group : prop.spawnGroupIds) {
            pairs.push_back({group, 1});
            pairs.push_back({group, 2});
        }
    } else {
        for (const std::string& item : prop.spawnItems)
            pairs.push_back(ConvertValue::ToIntPair(CsvValue(item)));
    }
    return pairs;
}

void UI_ItemCollection_Bottom::GenerateCells(const std::vector<IntPair>& targetData) {
    if (!_cellParent) return;
    _cellParent->GetGameObject()->SetActive(true);
    UI_ItemCollection* owner = _itemCollection;
    _cells = GenerateCellsFromData().GenerateUI<IntPair, UI_Button>(
        targetData, _cellParent, [owner](const IntPair& pair, UI_Button* cell) {
            if (UI_Image* picture = Utilities::FindChild<UI_Image>(cell, CELL_IMAGE))
                picture->SetSprite(FeatureUi::BoardItemSprite(pair.x, pair.y));
            // Old events are cleared first, so a button that served another pair does not keep its
            // earlier target.
            cell->RemoveAllEvents();
            cell->SetEvent(cell, [owner, pair] {
                // The table is fetched at the tap, not when the cell is built. A null row is
                // logged by the owner, which keeps its current item.
                const ItemDataSO* table = ItemTable();
                if (owner && table) owner->Set(table->GetProperty(pair));
            });
        });
}
