/*
 * Ties an item to the customer quest of its group and hands it in at the top level. GetProgress
 * counts the progress, takes the item off the board and only then lets the view fly, so neither
 * count nor board waits for the animation. The quest lookup, cell position and progress go through
 * BoardServices hooks that are tested before use.
 */
#include "board/model/ItemCustomerQuest.h"

#include "board/model/ItemManager.h"
#include "board/scene/BoardServices.h"
#include "board/views/ItemCustomerQuestObject.h"
#include "data/CustomerQuestProperty.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"

ItemCustomerQuestObject* ItemCustomerQuest::Object() const {
    return dynamic_cast<ItemCustomerQuestObject*>(GetItemObject());
}

void ItemCustomerQuest::Construct(Cell* cell, std::shared_ptr<ItemData> data) {
    Item::Construct(cell, std::move(data));
    // Needs the data taken by the base construction. Without the hook the quest stays null and
    // GetProgress does nothing.
    _questProperty =
        BoardServices::getQuestPropertyByGroup ? BoardServices::getQuestPropertyByGroup(Group()) : nullptr;
}

eng::Task<> ItemCustomerQuest::GetProgress() {
    if (!IsHighest() || !_questProperty) co_return;
    const int questId = _questProperty->id;
    std::optional<eng::Vec3> target = BoardServices::customerQuestCellPosition
                                          ? BoardServices::customerQuestCellPosition(questId)
                                          : std::nullopt;
    if (!target) co_return;
    // Keeps the model alive across the flight: the registry lets go of it below.
    std::shared_ptr<Item> self = shared_from_this();
    if (BoardServices::addQuestProgress) BoardServices::addQuestProgress(questId);
    // Passing false spares the view, which still has to fly to the quest cell.
    if (ItemManager* items = Main::Item()) items->Remove(self, false);
    eng::WeakRef<ItemCustomerQuestObject> view(Object());
    if (view) co_await view->SubmitItem(*target);
}

void ItemCustomerQuest::OnRemoved() {
    // The base goes first, so listeners of the event below find the item already off its cell.
    Item::OnRemoved();
    GameEvents::OnCustomerQuestAdded.Raise();
}

void ItemCustomerQuest::GenerateObject() {
    ObjectManager* objects = Main::Object();
    SetItemObject(objects ? objects->Instantiate<ItemCustomerQuestObject>() : nullptr);
    SetObject();
}

void ItemCustomerQuest::SetObject() {
    if (ItemCustomerQuestObject* view = Object()) view->Set(this);
}
