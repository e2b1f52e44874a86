#pragma once
/// The item view of one item kind: the picture of the item's row, the last-value icon of the current
/// mission, the controller, and the hand-in flight.
#include <memory>

#include "miniboard/views/MiniBoard_ItemView.h"

/// The view refers to its item weakly: an idle pooled view may outlive it.
template <class TItem> class MiniBoard_TypedItemObject : public MiniBoard_ItemView {
public:
    TItem* TypedItem() const { return _item.lock().get(); }
    MiniBoard_Item* Item() const override { return TypedItem(); }

    /// Binds the item and shows it at its cell's centre: normal scale, rest order, picture, last-value icon,
    /// controller rebound.
    virtual void Set(TItem* item) {
        Initialize();
        _item = item ? std::static_pointer_cast<TItem>(item->shared_from_this()) : std::shared_ptr<TItem>();
        Show(item);
    }

protected:
    void OnRelease() override {
        MiniBoard_ItemView::OnRelease();
        _item.reset();
    }

    std::weak_ptr<TItem> _item;
};
