#pragma once
/// A customer-quest item: handed in to its quest's cell on the order strip at its top level.
#include "board/model/Item.h"
#include "engine/async/Task.h"

class CustomerQuestProperty;
class ItemCustomerQuestObject;

class ItemCustomerQuest : public Item {
public:
    ItemCustomerQuestObject* Object() const;
    const CustomerQuestProperty* QuestProperty() const { return _questProperty; }

    /// At the top level and with a quest cell on the strip: counts the progress, leaves the board and flies
    /// into the cell. Otherwise nothing.
    eng::Task<> GetProgress();
    void OnRemoved() override;
    void GenerateObject() override;
    void SetObject() override;

protected:
    friend class Item;
    ItemCustomerQuest() = default;
    void Construct(Cell* cell, std::shared_ptr<ItemData> data) override;

private:
    const CustomerQuestProperty* _questProperty = nullptr;
};
