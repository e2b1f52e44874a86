#pragma once
/// One start-up step: an awaitable that yields whether the step succeeded.
#include "engine/async/Task.h"

class IProjectWorkflow {
public:
    virtual ~IProjectWorkflow() = default;
    virtual eng::Task<bool> FlowAsync() = 0;
};
