#pragma once
/// The event's collection page: the event's own items in one section, its boxes in the other. One asset per
/// event type ("UI_MiniBoard_CollectionBook_" + type name).
#include <vector>

#include "data/MiniBoardEventType.h"
#include "ui/UI_Popup.h"

class BoardItemProperty;
class UI_CollectionBook_Section;

class UI_MiniBoard_CollectionBook : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MiniBoard_CollectionBook";
    static constexpr const char* ASSET_PREFIX = "UI_MiniBoard_CollectionBook_";
    /// The event's box groups are the event type plus these, listed in this order.
    static constexpr int BOX_OFFSETS[] = {100, 200, 300};

    bool Initialize() override;
    void Set(MiniBoardEventType type);
    /// Every item-table row of the event's own group.
    std::vector<const BoardItemProperty*> GetEventItems() const;
    /// The rows of the three box groups, one after the other.
    std::vector<const BoardItemProperty*> GetBoxesItems() const;

private:
    MiniBoardEventType _eventType = MiniBoardEventType::None;
    UI_CollectionBook_Section* _itemSection = nullptr;
    UI_CollectionBook_Section* _boxesSection = nullptr;
};
