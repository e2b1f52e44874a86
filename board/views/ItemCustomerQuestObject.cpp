/*
 * Binds the item through the base, then draws it; here value 2 reads "Lv. 2", with a space.
 */
#include "board/views/ItemCustomerQuestObject.h"

#include "board/model/ItemCustomerQuest.h"
#include <fmt/format.h>

void ItemCustomerQuestObject::Set(ItemCustomerQuest* item) {
    TypedItemObject::Set(item);
    if (!item) return;
    ShowCommon(fmt::format("ItemCustomerQuest[{0}, {1}]", item->X(), item->Y()), "Lv. {0}",
               item->Prop() ? item->Prop()->resource : std::string());
}
