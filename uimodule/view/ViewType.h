#pragma once
/// A view class named at run time: the navigator keys its views by their exact class.
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace uimodule {

class UIView;

struct ViewType {
    std::type_index type;
    /// Whether the class derives from UIView.
    bool isView = false;

    template <class T> static ViewType Of() {
        return {std::type_index(typeid(T)), std::is_base_of_v<UIView, T>};
    }
    bool operator==(const ViewType& o) const { return type == o.type; }
};

} // namespace uimodule
