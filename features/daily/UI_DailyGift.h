#pragma once
/// The seven-day gift calendar: one day can be taken per UTC day, the day counter moves only when a gift is
/// taken, and a looping calendar starts over after day 7. Subclasses bring another calendar key, their own
/// looping rule and their own receive step.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/UI_Popup.h"

class DailyGiftData;
class DailyGiftDataSO;
class UI_DailyGift_Cell;

class UI_DailyGift : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_DailyGift";
    /// Template setting: the gift table's name.
    std::string table = "daily_gift_basic";

    bool Initialize() override;
    /// Draws the calendar: today's day to collect highlighted, earlier days marked done.
    void Set();
    virtual std::string Key() const;
    virtual bool IsLooping() const { return true; }
    /// Books today's gift; false (nothing changed) when the calendar has nothing to give now.
    virtual bool OnReceive();
    /// Marks today's visit.
    void OnOpenComplete() override;

    const std::vector<UI_DailyGift_Cell*>& Cells() const { return _cells; }

private:
    std::shared_ptr<DailyGiftDataSO> _dailyGiftSo;
    std::vector<UI_DailyGift_Cell*> _cells;
    DailyGiftData* _dailyGiftData = nullptr;
};
