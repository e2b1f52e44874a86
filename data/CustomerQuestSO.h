#pragma once
/// The customer-quest table, in table order.
#include <memory>
#include <vector>

#include "data/BaseDataSo.h"
#include "data/CustomerQuestProperty.h"

class CustomerQuestSO : public BaseDataSo {
public:
    using Row = CustomerQuestProperty;

    /// A null entry stands for a row of another class.
    std::vector<std::shared_ptr<CustomerQuestProperty>> properties;

    void Clear() override { properties.clear(); }
    void AddItem(std::shared_ptr<ICsvGenerate> item) override {
        properties.push_back(std::dynamic_pointer_cast<CustomerQuestProperty>(item));
    }
};
