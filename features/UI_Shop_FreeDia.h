#pragma once
/// The shop's free-diamond block: up to five rewarded ads a UTC day, each worth 15 diamonds, with a minute's
/// wait after each.
#include <cstdint>
#include <memory>

#include "frame/utilities/DateLifeCycle.h"
#include "ui/UI.h"

namespace eng {
class Transform;
}
class UI_Button;
class UI_Image;
class UI_Text;

class UI_Shop_FreeDia : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Shop_FreeDia";
    static constexpr const char* KEY = "shop_free_dia";
    static constexpr int64_t FREE_DIA_QTY = 15;
    static constexpr int MAX_FREE_AD_COUNT = 5;
    /// SimplePrefs: ads rewarded today.
    static constexpr const char* COUNT_KEY = "shop_free_dia/dia_count";
    /// Key-value store: UTC ticks (decimal text) when the wait after a reward ends; "0" for none.
    static constexpr const char* RECEIVE_TIME_KEY = "shop_free_dia/receive_time";
    /// Seconds between two rewards.
    static constexpr int WAIT_SECONDS = 60;

    bool Initialize() override;
    void Set();
    /// A new UTC day resets the count and the wait.
    void UpdateDLC();
    void UpdateUI();
    void OnClickReward();

    static int ReceiveCount();
    static int64_t ReceiveFinishTimeTick();

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override { UpdateRemainTime(); }

private:
    void UpdateRemainTime();
    static void SetReceiveCount(int count);
    static void SetReceiveFinishTimeTick(int64_t ticks);

    UI_Text* _freeDiaQtyText = nullptr;
    UI_Text* _adCountText = nullptr;
    UI_Image* _adProgressImage = nullptr;
    UI_Button* _rewardButton = nullptr;
    UI_Text* _remainTimeText = nullptr;
    eng::Transform* _remainTime = nullptr;
    std::unique_ptr<DateLifeCycle> _dlc;
    /// The saved count and wait as UpdateUI last read them, for the per-frame countdown.
    int _count = 0;
    int64_t _finishTicks = 0;
};
