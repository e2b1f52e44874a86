#pragma once
/// The view of an event item, named "MN_Normal[group, value]".
#include "miniboard/model/MiniBoard_ItemNormal.h"
#include "miniboard/views/MiniBoard_TypedItemObject.h"

class MiniBoard_ItemNormalObject final : public MiniBoard_TypedItemObject<MiniBoard_ItemNormal> {
public:
    static constexpr std::string_view TYPE_NAME = "MiniBoard_ItemNormalObject";

    void Set(MiniBoard_ItemNormal* item) override;
};
