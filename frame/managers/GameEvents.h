#pragma once
/// The static event hub through which components and managers talk sideways.
#include "engine/core/Event.h"

class ItemObject;
class MiniBoard_ItemObject;
class ItemMagicTool;

/// Each event runs its handlers at once on the main thread, on a snapshot of the handler list in attach
/// order; a handler that throws is logged and the others still run. Attach under an identity (owner pointer
/// or member function) so that remove-then-add never attaches twice.
class GameEvents {
public:
    static inline eng::Event<> OnSceneChanged;
    /// The selected item view; null means nothing is selected.
    static inline eng::Event<ItemObject*> OnItemSelect;
    static inline eng::Event<> OnLanguageChange;
    static inline eng::Event<> OnMerge;
    static inline eng::Event<> OnSetItem;
    static inline eng::Event<> OnItemSpawn;
    static inline eng::Event<> OnNewOrderAppear;
    static inline eng::Event<> OnNewWaveStart;
    static inline eng::Event<> OnCustomerQuestInvoke;
    static inline eng::Event<> OnCustomerQuestAdded;
    static inline eng::Event<> OnCutsceneClose;
    static inline eng::Event<> OnSkipAnimation;
    static inline eng::Event<> OnPurchaseSequenceCompleted;
    /// The item group that was registered.
    static inline eng::Event<int> OnItemRegistered;
    static inline eng::Event<> OnCollectionReward;
    static inline eng::Event<> OnPassRewarded;
    static inline eng::Event<> OnLevelRewardReceived;
    /// The new booster level.
    static inline eng::Event<int> OnEnergyBoosterChanged;
    static inline eng::Event<> OnGameAction;
    static inline eng::Event<> OnMiniBoardUpdated;
    /// The selected mini-board item view; null means nothing is selected.
    static inline eng::Event<MiniBoard_ItemObject*> OnMiniBoardItemSelect;
    static inline eng::Event<> OnAllPopupClosed;
    static inline eng::Event<> OnIAPPurchased;
    /// The magic tool at drag start; null at drag end.
    static inline eng::Event<ItemMagicTool*> OnMagicToolDrag;
    static inline eng::Event<> OnDayPassed;

    /// Detaches every handler of every event (tests, between cases).
    static void ClearAll();
};
