#pragma once
/// Makes the feature popups' screen element types known to prefabs, with the template settings each reads:
/// the popups take tweenType (Popup | Modal | None), the tab toggles toggleOn and toggleOff (sprites), and
/// UI_Roulette dataSo (the name of its wheels' table, "roulette").
class FeatureComponentTypes {
public:
    /// Calling it again is harmless.
    static void Register();
};
