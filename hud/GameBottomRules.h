#pragma once
/// The bottom bar's decisions without any screen object: which action buttons an item gets, their prices
/// and the bar's texts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/BubbleType.h"

enum class BottomItemKind { None, Normal, Origin, MagicTool, Consume, CustomerQuest };

enum class BottomButton {
    Sell,
    Return,
    Unlock,
    UnlockDia,
    UnlockAd,
    ChargeDia,
    ChargeAd,
    Unfreeze,
    RemoveBubble,
    UnlockBubble,
    UnlockBubbleAd,
    GetConsumable,
    GetCustomerQuest,
};

/// What the bar needs to know about the selected item and the board.
struct BottomItemFacts {
    BottomItemKind kind = BottomItemKind::None;
    int level = 1;
    bool bubble = false;
    BubbleType bubbleType = BubbleType::Dia;
    bool frozen = false;
    /// A sold item is parked and may still be taken back.
    bool returnWaiting = false;
    /// The table's sell price in gold.
    int reward = 0;
    bool highest = false;
    bool locked = false;
    bool unlocking = false;
    /// Some chest's unlock timer runs.
    bool anyUnlocking = false;
    bool canSpawn = false;
    bool hasBattery = false;
    int chestAdCount = 0;
    int chargeAdCount = 0;
};

struct BottomChoice {
    std::vector<BottomButton> buttons;
    bool space = false;
    /// The timed-unlock button is shown greyed: another chest is unlocking.
    bool unlockGrey = false;
};

namespace GameBottomRules {
inline constexpr int MAX_AD_COUNT = 3;
inline constexpr int CHARGE_DIA = 15;
inline constexpr int REMOVE_BUBBLE_DIA = 1;

bool CanSell(const BottomItemFacts& f);
bool CanReturn(const BottomItemFacts& f);
bool CanUnlockAd(const BottomItemFacts& f);
bool CanChargeDia(const BottomItemFacts& f);
bool CanChargeAd(const BottomItemFacts& f);
BottomChoice Choose(const BottomItemFacts& f);

/// 2 at level 1, then 3, 6, 12, ... (3 x 2^(L-2)).
int64_t UnfreezeCost(int level);
/// 12 below level 5, then 24, 48, 96, ... (12 x 2^(L-4)).
int64_t BubbleCost(int level);
/// 5, 10, then 15 from level 3.
int64_t ChestUnlockCost(int level);

/// "LV.{level} <color=#003F01>" followed by the name; normal items close the colour and end in a space.
std::string LevelName(int level, std::string_view name, bool closeColor);
/// The sold item's red take-back note.
std::string UndoText(std::string_view undoMsg);
/// "m:ss" of the seconds left; nothing left reads 0:00.
std::string LeftTime(int64_t seconds);
/// "{count} / 3".
std::string AdCountText(int count);
} // namespace GameBottomRules
