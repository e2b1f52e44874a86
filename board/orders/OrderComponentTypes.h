#pragma once
/// Registers the order card's components under their class names, so the card prefab can name them.
class OrderComponentTypes {
public:
    /// Safe to call more than once.
    static void Register();
};
