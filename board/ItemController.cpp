/*
 * Retires an item: input goes off and the view is hidden before the item manager is asked to
 * remove the item.
 */
#include "board/ItemController.h"

#include "board/IItem.h"
#include "board/Item.h"
#include "board/ItemManager.h"
#include "board/ItemObject.h"

void ItemController::Destroy() {
    _inputEnabled = false;
    ItemObject* view = _view;
    if (!view) return;
    view->Show(false);
    auto* item = dynamic_cast<Item*>(view->Model());
    if (!item) return;
    if (ItemManager* items = Main::Item()) items->Remove(item->shared_from_this(), true);
}
