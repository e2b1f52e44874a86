#include "features/FeatureComponentTypes.h"

#include "board/orders/OrderMergeItemCell.h"
#include "engine/assets/PropertyReader.h"
#include "features/itemcollection/UI_ItemCollection.h"
#include "features/itemcollection/UI_ItemCollection_Bottom.h"
#include "features/itemcollection/UI_ItemCollection_Bottom_Magic.h"
#include "features/itemcollection/UI_ItemCollection_Cell.h"
#include "ui/UiServices.h"

namespace {

template <class T> void AddUi() {
    eng::RegisterComponentType<T>(T::TYPE_NAME);
}

} // namespace

void FeatureComponentTypes::Register() {
    // Item information.
    AddUi<UI_ItemCollection>();
    AddUi<UI_ItemCollection_Cell>();
    AddUi<UI_ItemCollection_Bottom>();
    AddUi<UI_ItemCollection_Bottom_Magic>();
    UiServices::OpenItemInformation = [](const BoardItemProperty* prop) { UI_ItemCollection::Open(prop); };
    OrderMergeItemCell::openItemCollection = [](IntPair groupValue) { UI_ItemCollection::Open(groupValue); };
}
