#pragma once
/// A view model: set up when its view is initialised, cleaned up when its owner decides.
namespace uimodule {

class IViewModel {
public:
    virtual ~IViewModel() = default;
    virtual void Initialize() = 0;
    virtual void CleanUp() = 0;
};

} // namespace uimodule
