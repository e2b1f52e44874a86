#pragma once
/// Makes the bottom bar's types, its button set and its action buttons known to prefabs by class name.
class GameBottomTypes {
public:
    /// Calling again is harmless.
    static void Register();
};
