/*
 * Declares the pure virtual interface that Item implements, so that callers can handle an item
 * without knowing its kind.
 */
#pragma once
/// What every board item offers the controllers, views and orders.
#include <memory>

#include "data/BubbleData.h"
#include "data/ItemType.h"

class Cell;
class ItemObject;

class IItem {
public:
    // Allows deletion through an IItem pointer.
    virtual ~IItem() = default;
    virtual Cell* GetCell() const = 0;
    virtual ItemType Type() const = 0;
    virtual ItemObject* GetItemObject() const = 0;
    virtual void GenerateObject() = 0;
    virtual bool CanMerge() const = 0;
    virtual bool CanDrag() const = 0;
    virtual void OnMerged() = 0;
    virtual bool IsBubble() const = 0;
    virtual void SetBubble(std::shared_ptr<BubbleData> data) = 0;
};
