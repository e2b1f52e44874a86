#pragma once
/// Base of every table asset: emptied with Clear and filled row by row with AddItem when the table is loaded.
#include <memory>

#include "data/ICsvGenerate.h"

class BaseDataSo {
public:
    virtual ~BaseDataSo() = default;
    /// Empties the rows and drops every lookup cache.
    virtual void Clear() = 0;
    /// Adds one row; how it is keyed is the table's own rule.
    virtual void AddItem(std::shared_ptr<ICsvGenerate> item) = 0;
};
