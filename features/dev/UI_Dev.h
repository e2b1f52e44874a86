#pragma once
/// The developer panel: commands that grant currencies and items, empty the gold, clear the board, raise
/// every origin, jump to an order wave or a decoration chapter and switch the decoration build animation off.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "frame/types/RewardItem.h"
#include "ui/UI_Popup.h"

class UI_Button;

class UI_Dev : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Dev";
    static constexpr int64_t GOLD_CHARGE = 5000000;
    static constexpr int64_t DIA_CHARGE = 10000;
    /// The level of the mini-board item the event command stores.
    static constexpr int MINIBOARD_ITEM_LEVEL = 10;

    bool AllowDuplicate() const override { return false; }
    bool Initialize() override;

    /// Grants and flies the reward from the panel.
    void AddRewardItem(const RewardItem& item);
    /// One board item of a "group_value" text the item table holds; false (nothing granted) for any other.
    bool AddItem(std::string_view text);
    /// Loads a wave the order table holds; false for any other text.
    bool MoveOrder(std::string_view text);
    /// Moves to a chapter from 1 to the last one; false for any other text.
    bool MoveChapter(std::string_view text);
    void ChangeBuildEffect();
    void LevelUpAllOrigins();
    /// One item of level 10 into the running mini-board event's storage; false without a running event.
    bool AddMiniBoardItem();
    void GoldZero();
    void RemoveBoard();

private:
    void Bind(std::string_view child, std::function<void()> action);
    std::string InputText(std::string_view child) const;
};
