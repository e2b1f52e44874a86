#pragma once
/// The dialogue table: the lines of each cutscene key in table order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/BaseDataSo.h"
#include "data/CutsceneProperty.h"
#include "data/OrderedMap.h"

class CutsceneDataSO : public BaseDataSo {
public:
    using Row = CutsceneProperty;
    using Lines = std::vector<std::shared_ptr<CutsceneProperty>>;

    /// Cutscene key to its lines; keys in order of first appearance.
    OrderedMap<std::string, Lines> properties;

    void Clear() override;
    /// Appends the line to the list of its key; rows of another class are ignored.
    void AddItem(std::shared_ptr<ICsvGenerate> item) override;

    /// The lines of the key, or null.
    const Lines* GetProperty(std::string_view key) const;
};
