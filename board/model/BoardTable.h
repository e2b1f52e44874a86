/*
 * Reaches the item table through the data manager. Both lookups give null when the manager or the
 * table is missing, so callers test the pointer.
 */
#pragma once
/// The item table as the board reads it.
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "frame/managers/Main.h"

class BoardTable {
public:
    static const ItemDataSO* Items() {
        DataManager* data = Main::Data();
        return data ? data->ItemDataSo() : nullptr;
    }
    static const BoardItemProperty* Row(int group, int value) {
        const ItemDataSO* items = Items();
        return items ? items->GetProperty(group, value) : nullptr;
    }
};
