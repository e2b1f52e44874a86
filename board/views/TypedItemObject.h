#pragma once
/// The item view of one item kind: the kind-independent view binds the item of type T.
#include <memory>

#include "board/views/BaseItemObject.h"

/// The view refers to its item weakly: an idle pooled view may outlive it.
template <class T> class TypedItemObject : public BaseItemObject {
public:
    T* GetItem() const { return _item.lock().get(); }
    IItem* Model() const override { return GetItem(); }

    /// Binds the item and places the view under its cell's view, keeping its world position.
    virtual void Set(T* item) {
        Initialize();
        _item = item ? std::static_pointer_cast<T>(item->shared_from_this()) : std::shared_ptr<T>();
        Attach(item);
    }

protected:
    Item* ViewedItem() const override { return GetItem(); }

    std::weak_ptr<T> _item;
};
