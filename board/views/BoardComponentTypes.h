#pragma once
/// Registers the board's view components under their class names, so the board prefabs can name them.
class BoardComponentTypes {
public:
    /// Safe to call more than once.
    static void Register();
};
