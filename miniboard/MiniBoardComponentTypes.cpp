/*
 * Registers the event's component classes with the engine under their TYPE_NAME strings, then
 * makes sure its sorting layer exists. Prefabs refer to components by these names, so Register has
 * to run before a prefab that uses one of them is built. Most types need only the name; those with
 * values stored in the prefab also pass a function that reads them into the new component.
 */
#include "miniboard/MiniBoardComponentTypes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/world/SortingLayers.h"
#include "miniboard/input/MiniBoard_ItemController.h"
#include "miniboard/parade/UI_MiniBoard_Parade.h"
#include "miniboard/parade/UI_Parade_Cell.h"
#include "miniboard/parade/UI_Parade_Cell_Purchase.h"
#include "miniboard/purchases/UI_MiniBoard_Package.h"
#include "miniboard/purchases/UI_MiniBoard_Package_Cell.h"
#include "miniboard/screens/UI_Button_MiniBoard.h"
#include "miniboard/screens/UI_MiniBoard_Banners.h"
#include "miniboard/screens/UI_MiniBoard_Board.h"
#include "miniboard/screens/UI_MiniBoard_Board_MissionCell.h"
#include "miniboard/screens/UI_MiniBoard_CollectionBook.h"
#include "miniboard/screens/UI_MiniBoard_DailyGift.h"
#include "miniboard/screens/UI_MiniBoard_GenerateButton.h"
#include "miniboard/screens/UI_MiniBoard_Start.h"
#include "miniboard/views/MiniBoard_BoardObject.h"
#include "miniboard/views/MiniBoard_CellObject.h"
#include "miniboard/views/MiniBoard_ItemConsumeObject.h"
#include "miniboard/views/MiniBoard_ItemNormalObject.h"

namespace {

// For types that take no values from the prefab. T must have a TYPE_NAME, or the call does not
// compile.
template <class T> void Add() {
    eng::RegisterComponentType<T>(T::TYPE_NAME);
}

/// The event board's sprites draw above the board popup, whose canvas shares the game camera's pass.
void AddSortingLayer() {
    // Set takes a whole list, so the existing names are fetched and extended; passing only the new
    // one would lose the others.
    std::vector<std::string> layers = eng::SortingLayers::Names();
    // Keeps a repeated Register from adding the layer a second time.
    if (std::find(layers.begin(), layers.end(), MiniBoard_ItemObject::SORTING_LAYER) != layers.end()) return;
    layers.push_back(MiniBoard_ItemObject::SORTING_LAYER);
    eng::SortingLayers::Set(std::move(layers));
}

} // namespace

void MiniBoardComponentTypes::Register() {
    Add<MiniBoard_BoardObject>();
    Add<MiniBoard_CellObject>();
    Add<MiniBoard_ItemNormalObject>();
    Add<MiniBoard_ItemConsumeObject>();
    Add<MiniBoard_ItemController>();
    Add<UI_MiniBoard_Board>();
    Add<UI_MiniBoard_Board_MissionCell>();
    Add<UI_MiniBoard_GenerateButton>();
    Add<UI_Button_MiniBoard>();
    Add<UI_MiniBoard_Banners>();
    Add<UI_MiniBoard_Start>();
    Add<UI_MiniBoard_CollectionBook>();
    // The quoted key is the property's name in the prefab data; renaming it here without changing
    // the prefabs would leave the field unread.
    eng::RegisterComponentType<UI_MiniBoard_DailyGift>(
        UI_MiniBoard_DailyGift::TYPE_NAME,
        [](UI_MiniBoard_DailyGift& p, eng::PropertyReader& r) { r.Read("table", p.table); });
    Add<UI_MiniBoard_Package>();
    Add<UI_MiniBoard_Package_Cell>();
    Add<UI_Parade_Cell>();
    Add<UI_Parade_Cell_Purchase>();
    // A new field on this class reaches it from the prefab only if it gets its own Read line here.
    eng::RegisterComponentType<UI_MiniBoard_Parade>(UI_MiniBoard_Parade::TYPE_NAME,
                                                    [](UI_MiniBoard_Parade& p, eng::PropertyReader& r) {
                                                        r.Read("table", p.table);
                                                        r.Read("isReverse", p.isReverse);
                                                    });
    AddSortingLayer();
}
