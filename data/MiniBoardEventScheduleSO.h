#pragma once
/// The mini-board event calendar, in table order.
#include <memory>
#include <vector>

#include "data/BaseDataSo.h"
#include "data/MiniBoardScheduleProperty.h"

class MiniBoardEventScheduleSO : public BaseDataSo {
public:
    using Row = MiniBoardScheduleProperty;

    std::vector<std::shared_ptr<MiniBoardScheduleProperty>> properties;

    void Clear() override { properties.clear(); }
    /// Appends rows of this table's class only.
    void AddItem(std::shared_ptr<ICsvGenerate> item) override {
        if (auto row = std::dynamic_pointer_cast<MiniBoardScheduleProperty>(item)) properties.push_back(row);
    }

    /// The first row in table order whose period holds now, or null.
    const MiniBoardScheduleProperty* GetActive() const {
        for (const auto& row : properties)
            if (row->IsActive()) return row.get();
        return nullptr;
    }
    /// The first row of the event type, or null.
    const MiniBoardScheduleProperty* GetTypeProperty(MiniBoardEventType type) const {
        for (const auto& row : properties)
            if (row->type == type) return row.get();
        return nullptr;
    }
};
