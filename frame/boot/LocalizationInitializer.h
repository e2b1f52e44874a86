#pragma once
/// The start-up step that waits until the localization tables are loaded and the locale is applied.
#include <cstdint>
#include <optional>
#include <string_view>

#include "frame/boot/ProjectWorkflowSO.h"

class LocalizationInitializer : public ProjectWorkflowSO {
public:
    static constexpr const char* TYPE_NAME = "LocalizationInitializer";
    static constexpr uint8_t ORDER = 5;

    std::string_view ClassName() const override { return TYPE_NAME; }
    std::optional<WorkflowAttribute> Workflow() const override { return WorkflowAttribute{ORDER}; }
    /// Checks once per frame, without time-out; then one loading step.
    eng::Task<bool> FlowAsync() override;
};
