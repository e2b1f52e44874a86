/*
 * GoogleTest picks up these PrintTo overloads by argument-dependent lookup when an assertion on
 * one of these types fails, so a test must include them before it compares such values. Without
 * them it falls back to a generic form such as a byte dump.
 */
#pragma once
/// Readable failure messages for the table value types.
#include <ostream>

#include "data/CsvValue.h"
#include "data/ItemType.h"
#include "data/MergeItemProperty.h"
#include "frame/types/IntPair.h"
#include "frame/types/RewardItem.h"
#include "frame/utilities/Enums.h"

inline void PrintTo(const RewardItem& reward, std::ostream* out) {
    *out << "(" << Enums::ToString(reward.rewardType) << "," << reward.group << "_" << reward.value << ","
         << reward.qty << ")";
}

inline void PrintTo(const IntPair& pair, std::ostream* out) {
    *out << "(" << pair.x << ", " << pair.y << ")";
}

inline void PrintTo(const MergeItemProperty& item, std::ostream* out) {
    *out << Enums::ToString(item.Type) << " " << item.Group << "_" << item.Value << " rates " << item.Rates;
}

// The quotes make empty text and stray spaces visible in a message.
inline void PrintTo(const CsvValue& value, std::ostream* out) {
    *out << (value.IsInt() ? "int " : value.IsFloat() ? "float " : "text ") << "'" << value.Text() << "'";
}
