#pragma once
/// A start-up step class's place in the workflow: steps run by ascending order.
#include <cstdint>

struct WorkflowAttribute {
    static constexpr const char* NAME = "WorkflowAttribute";
    /// Where a step class without the attribute sorts.
    static constexpr uint8_t UNSET_ORDER = 255;
    uint8_t Order = UNSET_ORDER;
};
