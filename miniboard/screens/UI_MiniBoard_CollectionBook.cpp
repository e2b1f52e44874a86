/*
 * Fills two sections of a collection popup from the item data: the event's own items, then its
 * boxes. The event type's number is the item group, and the box groups lie at fixed offsets from
 * it, so Set stores the type before either list is read.
 */
#include "miniboard/screens/UI_MiniBoard_CollectionBook.h"

#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "engine/core/GameObject.h"
#include "features/collectionbook/UI_CollectionBook_Section.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"

namespace {

// Missing game data or item table gives an empty list, so a section is then set without rows.
std::vector<const BoardItemProperty*> RowsOf(int group) {
    DataManager* data = Main::Data();
    const ItemDataSO* items = data ? data->ItemDataSo() : nullptr;
    if (!items) return {};
    return items->GetPropertiesByGroup(group);
}

} // namespace

bool UI_MiniBoard_CollectionBook::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _itemSection = Extensions::FindChild<UI_CollectionBook_Section>(go, "Section_1");
    _boxesSection = Extensions::FindChild<UI_CollectionBook_Section>(go, "Section_2");
    return true;
}

void UI_MiniBoard_CollectionBook::Set(MiniBoardEventType type) {
    Initialize();
    _eventType = type;
    if (_itemSection) _itemSection->Set(int(type), GetEventItems());
    if (_boxesSection) {
        _boxesSection->Set(GetBoxesItems());
        // The boxes have no group reward: its bar stays hidden.
        if (eng::GameObject* reward = _boxesSection->RewardArea()) reward->SetActive(false);
    }
}

std::vector<const BoardItemProperty*> UI_MiniBoard_CollectionBook::GetEventItems() const {
    return RowsOf(int(_eventType));
}

std::vector<const BoardItemProperty*> UI_MiniBoard_CollectionBook::GetBoxesItems() const {
    std::vector<const BoardItemProperty*> rows;
    for (int offset : BOX_OFFSETS) {
        // Groups are appended in the order of the offsets, which is therefore the order in the
        // section; an empty group adds nothing.
        const auto group = RowsOf(int(_eventType) + offset);
        rows.insert(rows.end(), group.begin(), group.end());
    }
    return rows;
}
