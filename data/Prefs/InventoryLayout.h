#pragma once
/// The inventory's sort orders and grid layouts (saved with the inventory record).
#include <cstdint>

#include "engine/serial/NrbfClass.h"

enum class SortType : int32_t { Newest = 0, Level = 1, Item = 2, Origin = 3 };
/// The inventory grid's columns.
enum class LayoutType : int32_t { Four = 0, Five = 1, Six = 2 };

eng::NrbfEnumName NrbfDescribe(SortType);
eng::NrbfEnumName NrbfDescribe(LayoutType);
