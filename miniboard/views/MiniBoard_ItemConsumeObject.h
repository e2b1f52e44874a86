#pragma once
/// The view of a consumable on the event board, named "MN_Consume[group, value]".
#include "miniboard/model/MiniBoard_ItemConsume.h"
#include "miniboard/views/MiniBoard_TypedItemObject.h"

class MiniBoard_ItemConsumeObject final : public MiniBoard_TypedItemObject<MiniBoard_ItemConsume> {
public:
    static constexpr std::string_view TYPE_NAME = "MiniBoard_ItemConsumeObject";

    void Set(MiniBoard_ItemConsume* item) override;
};
