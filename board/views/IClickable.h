#pragma once
/// A part of a cell view that takes a press before the item on the cell (the level lock badge).
class IClickable {
public:
    virtual ~IClickable() = default;
    virtual void OnClick() = 0;
};
