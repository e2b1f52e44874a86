#pragma once
/// A table row class: fills its fields from one CSV row map.
#include "data/CsvValue.h"

class ICsvGenerate {
public:
    virtual ~ICsvGenerate() = default;
    /// False when the row cannot be imported (a column it needs is absent, or its cells contradict each
    /// other); the reason is logged and the loader leaves the row out.
    virtual bool FromCsv(const CsvRowMap& data) = 0;
};
