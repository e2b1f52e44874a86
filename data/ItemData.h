#pragma once
/// A saved board item, kept inside the board, inventory and mini-board records and the starting board. The
/// item models share the object with the record, so their changes are saved with it.
#include <memory>

#include "data/BubbleData.h"
#include "data/ItemState.h"
#include "data/ItemType.h"
#include "data/OriginItemData.h"
#include "frame/utilities/FieldListing.h"

namespace eng {
template <class T> class NrbfClass;
}

class ItemData final : public IFieldListing {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<ItemData>& NrbfDescribe();
    /// Its fields for the developer readout (data/BoardRecordFields.cpp).
    std::string ObjectText() const override;
    std::vector<FieldEntry> Fields() const override;

    /// Item group: the first half of the item identity.
    int group = 0;
    /// Level within the group, from 1.
    int value = 0;
    /// Decides the model class; 0 is no kind.
    ItemType type{};
    ItemState state = ItemState::Normal;
    /// Generator data, created by the item model when first needed; null for other kinds.
    std::shared_ptr<OriginItemData> originItemData;
    /// Null when the item is not in a bubble.
    std::shared_ptr<BubbleData> bubbleData;
    /// Saved with the others and read by nothing.
    bool isEventPassSet = false;
};
