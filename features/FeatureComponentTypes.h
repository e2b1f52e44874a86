#pragma once
/// Makes the feature popups' screen element types known to prefabs by class name, with the template settings
/// each reads (the shop's popups take tweenType (Popup | Modal | None), the tab toggles toggleOn and
/// toggleOff (sprites), UI_Roulette dataSo (the name of its wheels' table, "roulette")), and hooks the popups
/// into the screens that open them.
class FeatureComponentTypes {
public:
    /// Registers every type and installs the openers (calling again is harmless).
    static void Register();
};
