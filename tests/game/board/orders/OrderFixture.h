#pragma once
/// A headless board with the real tables and the order card template, analytics on, and helpers to read the
/// orders, their cards and the analytics sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/orders/Order.h"
#include "board/orders/OrderCellObject.h"
#include "board/orders/OrderManager.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/OrderPrefs.h"
#include "frame/managers/EventManager.h"
#include "tests/game/board/model/BoardFixture.h"

class OrderFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(h->StepUntil([] { return Main::Event()->IsEnabled(); }));
    }

    OrderManager& Orders() { return *Main::Order(); }
    OrderPrefs& Saved() { return *Prefs::Get<OrderPrefs>(); }
    CurrencyPrefs& Currency() { return *Prefs::Get<CurrencyPrefs>(); }
    ActionLogPrefs& ActionLog() { return *Prefs::Get<ActionLogPrefs>(); }

    /// "wave_num" of every open order, in order.
    std::vector<std::string> OpenOrders() {
        std::vector<std::string> out;
        for (const auto& order : Orders().Orders())
            out.push_back(std::to_string(order->Prop().wave) + "_" + std::to_string(order->Prop().orderNum));
        return out;
    }

    std::shared_ptr<Order> OpenOrder(int orderNum) {
        for (const auto& order : Orders().Orders())
            if (order->Prop().orderNum == orderNum) return order;
        return nullptr;
    }

    /// Runs frames until no completion is under way.
    void FinishCompletions() {
        ASSERT_TRUE(h->StepUntil([this] { return Orders().CompletingCount() == 0; }));
        h->Step(2);
    }

    /// A row of its own, outside the wave table.
    static std::shared_ptr<OrderProperty> Row(int wave, int num, std::vector<MergeItemProperty> items,
                                              std::vector<RewardItem> rewards = {}) {
        auto prop = std::make_shared<OrderProperty>();
        prop->wave = wave;
        prop->orderNum = num;
        prop->characterId = 5;
        prop->mergeItems = std::move(items);
        prop->rewardItems = std::move(rewards);
        return prop;
    }
    static MergeItemProperty Need(int group, int value) {
        return MergeItemProperty(ItemType::A, group, value, -1);
    }
};
