#pragma once
/// A view with a typed view model: it creates the view model with the view and, each time the navigator
/// initialises the view, sets the view model up and binds the view's controls to it.
#include <type_traits>

#include "uimodule/view/UIView.h"
#include "uimodule/viewmodel/IViewModel.h"

namespace uimodule {

template <class T> class ViewModelUI : public UIView {
    static_assert(std::is_base_of_v<IViewModel, T> && std::is_default_constructible_v<T>);

public:
    T& ViewModel() { return _viewModel; }
    const T& ViewModel() const { return _viewModel; }

    /// The view model's Initialize, BindViewModel, then the view's own initialisation. A failure in any of
    /// them fails the initialisation.
    eng::Task<bool> Initialize() override {
        _viewModel.Initialize();
        BindViewModel();
        co_return co_await UIView::Initialize();
    }

protected:
    /// Ties the view's controls to ViewModel().
    virtual void BindViewModel() = 0;

private:
    T _viewModel;
};

} // namespace uimodule
