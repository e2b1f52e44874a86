#pragma once
/// The popup in which the event is played: the 5 by 5 board with its touch input, seven fixed missions with
/// a step reward each and a total reward, the progress slider, the generate, collection and package buttons,
/// the remaining time, and the analytics of a board session.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/MiniBoardEventType.h"
#include "data/Prefs/InfoSnapShot.h"
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Json.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "frame/types/IntPair.h"
#include "frame/types/RewardItem.h"
#include "ui/UI_Popup.h"

namespace eng {
class RectTransform;
class Slider;
class Transform;
} // namespace eng
class MiniBoardEventPrefs;
class MiniBoard_Board;
class MiniBoard_BoardObject;
class MiniBoard_InputController;
class MiniBoard_Item;
class UI_Button;
class UI_Image;
class UI_MiniBoard_Board_MissionCell;
class UI_MiniBoard_GenerateButton;
class UI_Text;

/// One asset per event type ("UI_MiniBoard_Board_" + type name), pooled by the popup manager. The board model
/// and the input are made on the first set-up and kept, and made anew when the saved event was started
/// afresh since. A session opens when Set is called and is closed once by Close. Main thread only.
class UI_MiniBoard_Board : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MiniBoard_Board";
    static constexpr const char* ASSET_PREFIX = "UI_MiniBoard_Board_";
    static constexpr int ROW_COUNT = 5;
    static constexpr int COLUMN_COUNT = 5;
    static constexpr int MISSION_COUNT = 7;
    static constexpr int TOTAL_REWARD_OFFSET = 300;
    static constexpr float SLIDER_ANIM_DURATION = 0.5f;
    /// The wait before the views are built, so the popup's layout has settled.
    static constexpr double SET_UP_DELAY = 0.1;
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;

    UI_MiniBoard_Board();
    ~UI_MiniBoard_Board() override;

    bool Initialize() override;
    /// The popup draws through the game camera, so the board's sprites and the controls share one space.
    void SetCanvas() override;
    /// One board popup at a time: the board of one saved record must not be shown twice.
    bool AllowDuplicate() const override { return false; }
    /// Ends the session (once), then the base close.
    void Close() override;

    /// Opens a session at once, then builds the views after the short wait; a later Set cancels an earlier
    /// set-up still waiting.
    void Set(MiniBoardEventType eventType);

    /// The mission at the next mission index; none once all seven are done.
    std::optional<RewardItem> GetCurrentMissionItem();
    /// Hands the item in when it matches the current mission, otherwise only logs.
    void TryGetMissionItem(MiniBoard_Item* item);
    /// Counts the item, grants the step reward when the mission completes, takes the item off the board and
    /// flies it into the mission cell. Everything that can refuse is checked before anything changes.
    eng::Task<> SubmitMissionItem(std::shared_ptr<MiniBoard_Item> item, int index, eng::Vec3 targetPosition,
                                  RewardItem mission);
    bool TryGetMissionCell(int index, UI_MiniBoard_Board_MissionCell*& cell, eng::Vec3& position);
    bool TryGetReward(int index, RewardItem& reward);
    /// The item exists and has a live view.
    bool ValidateItem(const MiniBoard_Item* item) const;
    static bool IsItemMatchMission(const MiniBoard_Item& item, const RewardItem& mission);
    void CompleteMissionEffect(int index, const RewardItem& reward);
    /// Rebuilds the seven mission rows.
    void GenerateCells();
    const std::vector<RewardItem>& GetMissionProperties();
    const std::vector<RewardItem>& GetRewardProperties();
    void AnimateProgressSlider();
    void RefreshProgressSlider();
    void OnTotalReward();
    void OnCollectionButton();
    void OnPackageButton();
    void UpdateUI();

    MiniBoard_Board* MiniBoard() const { return _board.get(); }
    MiniBoard_InputController* Controller() const { return _controller.get(); }
    /// The total reward item: (event value + 300, 1).
    IntPair TotalReward() const { return {int(_currentEventType) + TOTAL_REWARD_OFFSET, 1}; }
    MiniBoardEventType CurrentType() const { return _currentEventType; }
    bool IsSessionOpen() const { return _sessionOpen; }
    /// The views of this opening are built.
    bool IsSetUp() const { return _setUp; }
    const std::vector<UI_MiniBoard_Board_MissionCell*>& MissionCells() const { return _missionCells; }

    /// A finger going down at the screen point may reach the board: this popup is open and the top-most
    /// one, and no other screen element lies under the point.
    bool AcceptsBoardPress(eng::Vec2 screen) const;

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Task<> SetUpAsync(eng::CancellationToken token);
    void StartEvent();
    void CloseEvent();
    /// The five properties the session's enter and exit share.
    eng::Json SessionProperties();
    double SecondsSince(int64_t ticks) const;
    /// The saved event record; none once the records are gone (the game shutting down).
    static MiniBoardEventPrefs* EventPrefs();
    int NextMissionIndex();
    void RefreshTotalReward();
    eng::Task<> AnimateProgressSliderAsync();

    eng::WeakRef<eng::RectTransform> _areaRect;
    eng::WeakRef<MiniBoard_BoardObject> _boardObject;
    eng::Transform* _cellRoot = nullptr;
    std::vector<UI_MiniBoard_Board_MissionCell*> _missionCells;
    eng::Slider* _progressSlider = nullptr;
    UI_Button* _totalRewardButton = nullptr;
    UI_Image* _totalReward = nullptr;
    UI_Button* _collectionButton = nullptr;
    UI_Button* _buttonPackage = nullptr;
    UI_MiniBoard_GenerateButton* _generateButton = nullptr;
    UI_Text* _remainTimeText = nullptr;
    std::shared_ptr<MiniBoard_Board> _board;
    std::unique_ptr<MiniBoard_InputController> _controller;
    MiniBoardEventType _currentEventType = MiniBoardEventType::None;
    std::vector<RewardItem> _missionItems;
    std::vector<RewardItem> _rewardItems;
    std::string _sessionId;
    InfoSnapShot _snapShot;
    bool _sessionOpen = false;
    bool _closing = false;
    bool _setUp = false;
    eng::CancellationSource _setUpCts;
    eng::TweenHandle _sliderTween;
};
