#pragma once
/// Routines: tasks owned by a component. They stop for good when the component is disabled (its object
/// deactivated or destroyed included), or when stopped by their handle; routines of an object that is never
/// deactivated (a persistent service object) live for the process.
#include <cstdint>
#include <string>

#include "engine/async/Task.h"

namespace eng {

class Component;

/// Stops its routine; copies are cheap. A default handle names no routine.
class Routine {
public:
    Routine() = default;
    bool IsValid() const { return _id != 0; }
    /// The routine has neither finished nor been stopped.
    bool IsRunning() const;
    /// Stops the routine at its next resume point; nothing once it ended.
    void Stop() const;

private:
    friend Routine StartRoutine(Component& owner, Task<> routine, std::string name);
    explicit Routine(uint64_t id) : _id(id) {}
    uint64_t _id = 0;
};

/// Takes a started task over as a routine of owner. A failure is logged as an error naming the routine; a
/// stop is not. An owner that is not active and enabled takes no routines: the task is stopped at its next
/// resume point, logged as a warning, and the handle is invalid.
Routine StartRoutine(Component& owner, Task<> routine, std::string name = "routine");
/// Stops every running routine of owner.
void StopAllRoutines(Component& owner);

} // namespace eng
