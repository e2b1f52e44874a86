#pragma once
/// Makes the feature popups' screen element types known to prefabs by class name, and hooks the popups
/// into the screens that open them.
class FeatureComponentTypes {
public:
    /// Registers every type and installs the openers (calling again is harmless).
    static void Register();
};
