/*
 * Empties the game-wide events one after another, so whoever still needs one must subscribe again
 * afterwards.
 */
#include "frame/managers/GameEvents.h"

// The list is written out by hand: an event added to GameEvents keeps its subscribers through this
// call unless it gets its own line here.
void GameEvents::ClearAll() {
    OnSceneChanged.Clear();
    OnItemSelect.Clear();
    OnLanguageChange.Clear();
    OnMerge.Clear();
    OnSetItem.Clear();
    OnItemSpawn.Clear();
    OnNewOrderAppear.Clear();
    OnNewWaveStart.Clear();
    OnCustomerQuestInvoke.Clear();
    OnCustomerQuestAdded.Clear();
    OnCutsceneClose.Clear();
    OnSkipAnimation.Clear();
    OnPurchaseSequenceCompleted.Clear();
    OnItemRegistered.Clear();
    OnCollectionReward.Clear();
    OnPassRewarded.Clear();
    OnLevelRewardReceived.Clear();
    OnEnergyBoosterChanged.Clear();
    OnGameAction.Clear();
    OnMiniBoardUpdated.Clear();
    OnMiniBoardItemSelect.Clear();
    OnAllPopupClosed.Clear();
    OnIAPPurchased.Clear();
    OnMagicToolDrag.Clear();
    OnDayPassed.Clear();
}
