/*
 * Turns a snapshot of facts about the selected item into a BottomChoice. Choose branches on the
 * item's kind, the helpers weigh locks, bubbles and ad counts, and One or Pair builds the result.
 * The remaining functions work out prices and texts. Nothing here keeps state, so equal facts give
 * equal answers.
 */
#include "hud/GameBottomRules.h"

#include <algorithm>

#include <fmt/format.h>

namespace GameBottomRules {

bool CanSell(const BottomItemFacts& f) {
    return !f.returnWaiting && f.reward > 0;
}

bool CanReturn(const BottomItemFacts& f) {
    return f.returnWaiting;
}

bool CanUnlockAd(const BottomItemFacts& f) {
    return f.locked && f.chestAdCount < MAX_AD_COUNT;
}

bool CanChargeDia(const BottomItemFacts& f) {
    return f.canSpawn && !f.hasBattery;
}

bool CanChargeAd(const BottomItemFacts& f) {
    return CanChargeDia(f) && f.chargeAdCount < MAX_AD_COUNT;
}

namespace {

// The braces fill buttons, space and unlockGrey by position, so reordering BottomChoice's fields
// would change their meaning here.
BottomChoice One(BottomButton b) {
    return BottomChoice{{b}, true, false};
}

BottomChoice Pair(BottomButton first, bool withSecond, BottomButton second) {
    if (withSecond) return BottomChoice{{first, second}, false, false};
    return One(first);
}

// CanSell is false while a sold item waits, so the two tests never both hold. An item without a
// sell price and with nothing waiting gets no buttons.
BottomChoice SellOrReturn(const BottomItemFacts& f) {
    if (CanSell(f)) return One(BottomButton::Sell);
    if (CanReturn(f)) return One(BottomButton::Return);
    return {};
}

BottomChoice Bubble(const BottomItemFacts& f) {
    BottomChoice c;
    // A level 5 bubble gets removal first, then its unlock button; a level 4 one gets only the
    // unlock button, with space set.
    if (f.level > 4) c.buttons.push_back(BottomButton::RemoveBubble);
    c.space = f.level < 5;
    c.buttons.push_back(f.bubbleType == BubbleType::Ad ? BottomButton::UnlockBubbleAd
                                                       : BottomButton::UnlockBubble);
    return c;
}

BottomChoice Origin(const BottomItemFacts& f) {
    // The item's own timer is tested before anyUnlocking; the other way round, an unlocking chest
    // could get the grey button.
    if (f.locked && f.unlocking) return Pair(BottomButton::UnlockDia, CanUnlockAd(f), BottomButton::UnlockAd);
    if (f.locked && f.anyUnlocking) {
        BottomChoice c = One(BottomButton::Unlock);
        c.unlockGrey = true;
        return c;
    }
    if (f.locked) return Pair(BottomButton::Unlock, CanUnlockAd(f), BottomButton::UnlockAd);
    if (CanChargeDia(f)) return Pair(BottomButton::ChargeDia, CanChargeAd(f), BottomButton::ChargeAd);
    return {};
}

} // namespace

BottomChoice Choose(const BottomItemFacts& f) {
    switch (f.kind) {
    case BottomItemKind::Normal:
        if (f.bubble) return Bubble(f);
        if (f.frozen) return One(BottomButton::Unfreeze);
        return SellOrReturn(f);
    case BottomItemKind::MagicTool:
        if (f.bubble) return Bubble(f);
        return SellOrReturn(f);
    case BottomItemKind::Consume:
        return One(BottomButton::GetConsumable);
    case BottomItemKind::CustomerQuest:
        if (f.highest) return One(BottomButton::GetCustomerQuest);
        if (CanSell(f)) return One(BottomButton::Sell);
        return {};
    case BottomItemKind::Origin:
        return Origin(f);
    case BottomItemKind::None:
        break;
    }
    return {};
}

int64_t UnfreezeCost(int level) {
    if (level <= 1) return 2;
    // Level 4 costs 3 << 2 = 12. The cap of 40 keeps the shift inside int64_t.
    return int64_t(3) << std::min(level - 2, 40);
}

int64_t BubbleCost(int level) {
    if (level < 5) return 12;
    return int64_t(12) << std::min(level - 4, 40);
}

int64_t ChestUnlockCost(int level) {
    if (level <= 1) return 5;
    if (level == 2) return 10;
    return 15;
}

std::string LevelName(int level, std::string_view name, bool closeColor) {
    std::string s = fmt::format("LV.{} <color=#003F01>", level);
    s += name;
    if (closeColor) s += "</color> ";
    return s;
}

std::string UndoText(std::string_view undoMsg) {
    return "<color=red>" + std::string(undoMsg) + "</color>";
}

std::string LeftTime(int64_t seconds) {
    // 125 seconds reads 2:05, and a full hour reads 60:00.
    seconds = std::max<int64_t>(seconds, 0);
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

std::string AdCountText(int count) {
    return fmt::format("{} / {}", count, MAX_AD_COUNT);
}

} // namespace GameBottomRules
