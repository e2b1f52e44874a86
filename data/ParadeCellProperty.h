#pragma once
/// One cell of the parade reward track: how it is claimed and what it pays.
#include <string>
#include <vector>

#include "data/ICsvGenerate.h"
#include "data/ParadeCellType.h"
#include "frame/types/RewardItem.h"

class ParadeCellProperty : public ICsvGenerate {
public:
    int index = 0;
    ParadeCellType cellType = ParadeCellType::Free;
    /// The product id of a Purchase cell.
    std::string packageSku;
    std::vector<RewardItem> rewards;

    /// Columns idx, type, package_sku, rewards.
    bool FromCsv(const CsvRowMap& data) override;
};
