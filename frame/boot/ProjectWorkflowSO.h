#pragma once
/// Base of every start-up step asset: a step class with its workflow order, checked against the orders the
/// other step classes claimed when the asset loads.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "frame/boot/BaseAttributeRequiredSO.h"
#include "frame/boot/IProjectWorkflow.h"
#include "frame/boot/WorkflowAttribute.h"

/// Main thread only.
class ProjectWorkflowSO : public BaseAttributeRequiredSO<WorkflowAttribute>, public IProjectWorkflow {
public:
    /// The class's workflow attribute; none for a class that carries none.
    virtual std::optional<WorkflowAttribute> Workflow() const { return std::nullopt; }
    std::optional<WorkflowAttribute> RequiredAttribute() const override { return Workflow(); }

    /// Run when the asset is loaded or enabled again: a missing attribute or an order another class already
    /// claimed is logged; the step still takes part in the workflow either way.
    void OnEnable() override;

    /// Order to the step class that claimed it, for the life of the process.
    static std::map<uint8_t, std::string>& RegisteredOrders();
    /// Forgets every claimed order (tests).
    static void ResetForTests() { RegisteredOrders().clear(); }
};
