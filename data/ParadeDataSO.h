#pragma once
/// A parade reward track of one mini-board event, held by the parade popup.
#include <memory>
#include <string>
#include <vector>

#include "data/BaseDataSo.h"
#include "data/ParadeCellProperty.h"

class ParadeDataSO : public BaseDataSo {
public:
    using Row = ParadeCellProperty;

    /// Set with the asset: the table's name ("parade_snowflake").
    std::string key;
    /// Table order; a null entry stands for a row of another class.
    std::vector<std::shared_ptr<ParadeCellProperty>> properties;

    void Clear() override { properties.clear(); }
    void AddItem(std::shared_ptr<ICsvGenerate> item) override {
        properties.push_back(std::dynamic_pointer_cast<ParadeCellProperty>(item));
    }
};
