#pragma once
/// The controller of generators and chests: a tap on the selected generator spawns one item, a held press
/// spawns at once and then every 0.1 s until a spawn fails or the finger lifts; no drag while holding.
#include "board/input/ItemController.h"

class ItemOrigin;

class ItemOriginController : public ItemController {
public:
    /// A release sooner than this after the press is a tap; a press held this long becomes a hold.
    static constexpr double CLICK_THRESHOLD = 0.2;
    static constexpr double SPAWN_INTERVAL = 0.1;

    bool CanDrag() const override;
    void Set(ItemObject* view) override;
    void OnClick() override;
    void OnSelect() override;
    void OnClickEnd() override;
    void BeginDrag() override;
    void DragMove(eng::Vec3 worldPoint) override;
    void EndDrag() override;
    void CancelPress() override;

    /// One spawn: energy (none for a chest), one charge, the item placed around the generator with its
    /// flight. False, with nothing spent, when it cannot.
    bool SpawnItemFromOrigin();
    bool CanStartHold() const;
    bool CanContinueSpawn() const;
    /// Removes a chest that has no charge left (and drops it from the selection).
    void CheckBoxFinished();
    bool IsHolding() const { return _isHolding; }
    bool IsSpawning() const { return _isSpawning; }

protected:
    bool WantsUpdate() const override { return true; }
    /// The hold timer.
    void Update() override;

private:
    ItemOrigin* Origin() const;
    eng::Task<> StartContinuousSpawnAsync(int run);
    void ResetSpawnState();
    void ShowOriginToast();
    static double Now();

    double _selectTime = 0;
    bool _isPressing = false;
    bool _isHolding = false;
    bool _isSpawning = false;
    bool _wasSelectedOnClick = false;
    /// Tells a hold loop that is still waiting that its hold has ended.
    int _spawnRun = 0;
};
