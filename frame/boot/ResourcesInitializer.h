#pragma once
/// The start-up step that waits until the resource manager has loaded its core assets.
#include <cstdint>
#include <optional>
#include <string_view>

#include "frame/boot/ProjectWorkflowSO.h"

class ResourcesInitializer : public ProjectWorkflowSO {
public:
    static constexpr const char* TYPE_NAME = "ResourcesInitializer";
    static constexpr uint8_t ORDER = 3;

    std::string_view ClassName() const override { return TYPE_NAME; }
    std::optional<WorkflowAttribute> Workflow() const override { return WorkflowAttribute{ORDER}; }
    /// Checks once per frame, without time-out; then one loading step.
    eng::Task<bool> FlowAsync() override;
};
