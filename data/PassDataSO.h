#pragma once
/// The steps of the four passes, one list per pass type in table order.
#include <memory>
#include <vector>

#include "data/BaseDataSo.h"
#include "data/PassProperty.h"

class PassDataSO : public BaseDataSo {
public:
    using Row = PassProperty;
    using Steps = std::vector<std::shared_ptr<PassProperty>>;

    Steps attendancePass;
    Steps levelPass;
    Steps mergePass;
    Steps orderPass;

    void Clear() override;
    /// Appends the row to the list of its pass type; rows of type None, any other value or another class are
    /// dropped.
    void AddItem(std::shared_ptr<ICsvGenerate> item) override;
};
