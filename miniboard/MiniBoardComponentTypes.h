#pragma once
/// Makes the mini-board event's types known to prefabs by class name and adds the sorting layer the event
/// board draws in.
class MiniBoardComponentTypes {
public:
    /// Registers every type; calling again is harmless.
    static void Register();
};
