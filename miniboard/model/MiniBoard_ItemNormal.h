#pragma once
/// An item of the event's own group: merged up level by level and handed in for the missions.
#include "miniboard/model/MiniBoard_Item.h"

class MiniBoard_ItemNormalObject;

class MiniBoard_ItemNormal final : public MiniBoard_Item {
public:
    static constexpr const char* VIEW_ASSET = "MiniBoard_ItemNormalObject";

    MiniBoard_ItemNormalObject* Object() const;
    void GenerateObject() override;
    void SetObject() override;

private:
    friend class MiniBoard_Item;
    using MiniBoard_Item::MiniBoard_Item;
};
