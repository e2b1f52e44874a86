#pragma once
/// The daily quest table, keyed by quest id in table order.
#include <memory>

#include "data/BaseDataSo.h"
#include "data/OrderedMap.h"
#include "data/QuestProperty.h"

class DailyQuestSO : public BaseDataSo {
public:
    using Row = QuestProperty;

    /// Quest id to row, ids in table order.
    OrderedMap<int, std::shared_ptr<QuestProperty>> properties;

    void Clear() override { properties.Clear(); }
    /// Keeps the first row of an id (a later one is dropped); rows of another class are ignored.
    void AddItem(std::shared_ptr<ICsvGenerate> item) override {
        auto row = std::dynamic_pointer_cast<QuestProperty>(item);
        if (row && !properties.Contains(row->id)) properties.InsertOrAssign(row->id, row);
    }

    /// The row of the id, or null.
    const QuestProperty* GetProperty(int id) const {
        const auto* row = properties.Find(id);
        return row ? row->get() : nullptr;
    }
};
