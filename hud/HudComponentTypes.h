#pragma once
/// Makes the board-scene screen's types known to prefabs by class name, and plugs the screen and the reward
/// fly effect into the board scene.
class HudComponentTypes {
public:
    /// Registers every type (calling again is harmless) and installs the board scene's screen hooks and the
    /// reward flight hooks. Template settings: UI_OrderList_Orders takes those of UI_AnimatedLayoutGroup.
    static void Register();
};
