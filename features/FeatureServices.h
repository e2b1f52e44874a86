#pragma once
/// Connects the feature popups and the purchase manager to the parts that open them: the ledger's diamond
/// shortage (the one-time offer, else the shop), the energy manager's shortage (the energy shop), the top
/// bar's counters (through UiServices) and the decoration screen's roulette, pass and offer buttons (through
/// MetaSceneServices).
class FeatureServices {
public:
    /// Once Main's managers exist; called again it replaces the same hooks.
    static void Connect();
};
