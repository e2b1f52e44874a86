#pragma once
/// A daily gift calendar, held by the popup that shows it.
#include <memory>
#include <vector>

#include "data/BaseDataSo.h"
#include "data/DailyGiftProperty.h"

class DailyGiftDataSO : public BaseDataSo {
public:
    using Row = DailyGiftProperty;

    /// Table order; a null entry stands for a row of another class.
    std::vector<std::shared_ptr<DailyGiftProperty>> properties;

    void Clear() override { properties.clear(); }
    void AddItem(std::shared_ptr<ICsvGenerate> item) override {
        properties.push_back(std::dynamic_pointer_cast<DailyGiftProperty>(item));
    }

    /// The first row of the day, or null.
    const DailyGiftProperty* GetItem(int day) const {
        for (const auto& row : properties)
            if (row && row->day == day) return row.get();
        return nullptr;
    }
};
