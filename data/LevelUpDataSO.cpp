/*
 * Files rows under their level and hands out raw pointers that stay owned by the table, so callers
 * must not keep them past Clear.
 */
#include "data/LevelUpDataSO.h"

#include "engine/base/Log.h"

void LevelUpDataSO::Clear() {
    properties.Clear();
}

void LevelUpDataSO::AddItem(std::shared_ptr<ICsvGenerate> item) {
    auto row = std::dynamic_pointer_cast<LevelUpProperty>(item);
    if (!row) return;
    if (properties.Contains(row->level)) {
        eng::Log::ErrorF("[LevelUpDataSO] level {} is given twice; the first row stays", row->level);
        return;
    }
    // Copied before the move: arguments have no fixed evaluation order, and row may already be
    // empty when its level is read.
    const uint32_t level = row->level;
    properties.InsertOrAssign(level, std::move(row));
}

const LevelUpProperty* LevelUpDataSO::GetLevelUpData(uint32_t level) const {
    const auto* row = properties.Find(level);
    return row ? row->get() : nullptr;
}
