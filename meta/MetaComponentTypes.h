#pragma once
/// Makes the decoration game's types known to prefabs and scene files by class name.
class MetaComponentTypes {
public:
    /// Registers every type; calling again is harmless.
    static void Register();
};
