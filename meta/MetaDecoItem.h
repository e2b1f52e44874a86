#pragma once
/// One decoration spot: its saved record, its price and experience, and its purchase: the saved-data
/// changes with the completion cascade and analytics, then the animation (camera, reveal, the group's
/// timeline and story) with its skip, and the steps after it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Object.h"
#include "frame/types/RewardItem.h"

class MetaChapterGroup;
class MetaChapterScene;
class MetaDecoItemObject;
class MetaPrefs;
class MetaProperty;
class MetaSceneDecoData;

/// Main thread only. The model is owned by its group; the purchase it runs stops for good if the model goes.
class MetaDecoItem {
public:
    static constexpr const char* MAGNIFIER_COLLECT_EVENT = "te_magnifier_collect";
    static constexpr float FOCUS_ZOOM = 8;
    static constexpr float BACK_ZOOM = 10;
    static constexpr float MOVE_DURATION = 0.5f;
    static constexpr float ZOOM_DURATION = 0.5f;
    static constexpr double STEP_PAUSE = 0.2;

    /// Reads (or creates) the spot's saved record.
    MetaDecoItem(MetaChapterGroup* group, uint32_t decoId);
    ~MetaDecoItem();
    MetaDecoItem(const MetaDecoItem&) = delete;
    MetaDecoItem& operator=(const MetaDecoItem&) = delete;

    void SetObject(MetaDecoItemObject* view);
    /// Starts the purchase; it returns at the first wait, after the saved data and its events. Nothing while
    /// a purchase of this spot runs.
    void OnPurchase();
    /// The saved part of the purchase; true when it completed the group.
    bool ApplyAllDataChanges();
    /// The skip button's action: the end state at once, the running animation abandoned.
    void OnSkipAnimation();

    MetaDecoItemObject* Object() const;
    MetaChapterGroup* Group() const { return _group; }
    const MetaProperty* Prop() const { return _prop; }
    uint32_t DecoId() const { return _decoId; }
    int64_t DecoGold() const;
    uint32_t DecoExp() const;
    /// "{chapter:02}_{scene:02}_{id:02}".
    std::string Key() const;
    bool IsPurchased() const;
    bool IsPurchasing() const { return _isPurchasing; }
    bool WasSkipped() const { return _wasSkipped; }
    uint32_t Chapter() const;
    uint32_t Scene() const;

private:
    eng::Task<> PurchaseSequenceAsync();
    eng::Task<> PlayPurchaseAnimationsAsync(bool groupCompleted);
    eng::Task<> RunAnimationSequenceAsync(bool groupCompleted, eng::CancellationToken token);
    eng::Task<> PlayCutsceneAsync(eng::CancellationToken token);
    void PlayPostCompletionLogic();
    void SendMagnifierEvent();
    std::string TimelineKey() const;

    eng::WeakRef<MetaDecoItemObject> _object;
    MetaChapterGroup* _group = nullptr;
    const MetaProperty* _prop = nullptr;
    /// The record MetaPrefs holds: later changes of it show through.
    MetaSceneDecoData* _data = nullptr;
    uint32_t _decoId = 0;
    MetaPrefs* _prefs = nullptr;
    std::unique_ptr<eng::CancellationSource> _animationCts;
    bool _isPurchasing = false;
    bool _wasSkipped = false;
    /// What the data step paid, flown to the counters after the animation.
    uint32_t _expPaid = 0;
    std::vector<RewardItem> _paidRewards;
    /// Cancelled when the model goes: its purchase routine never resumes afterwards.
    eng::CancellationSource _life;
};
