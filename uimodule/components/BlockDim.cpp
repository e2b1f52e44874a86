/*
 * Moves one image under the topmost dimmed view by tracking the open views in a stack.
 * SetDimClickCallback has to come before Show, because Show copies the current tap settings into
 * the view's stack entry. HandleUIClose pops the top entry, brings back the settings stored in the
 * one beneath and moves the image there, or hides it. Views are held weakly, so Show and
 * HandleUIClose first drop destroyed ones.
 */
#include "uimodule/components/BlockDim.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "uimodule/view/UIView.h"

namespace uimodule {

void BlockDim::Initialized() {
    if (_isInit) return;
    eng::GameObject* go = GetGameObject();
    _dimRect = go->GetComponent<eng::RectTransform>();
    _dimImage = go->GetComponent<eng::Image>();
    _closeDesc = go->GetComponentInChildren<eng::Text>(true);
    if (eng::Image* image = _dimImage.Get()) {
        image->SetColor(dimColor);
        image->SetRaycastTarget(true);
    }
    _isInit = true;
}

void BlockDim::SetDimClickCallback(bool isClosable, std::function<void()> callback) {
    _isClosable = isClosable;
    _onDimClick = std::move(callback);
}

void BlockDim::Show(UIView* uiView) {
    Initialized();
    GetGameObject()->SetActive(true);
    if (eng::Text* hint = _closeDesc.Get()) hint->GetGameObject()->SetActive(_isClosable);
    // Without a view the dim is only shown; its stack and position stay as they are.
    if (!uiView) return;
    DropDeadViews();
    // Removing an earlier entry first keeps a reopened view in the stack once, with its newest tap
    // settings.
    RemoveUIFromStack(uiView);
    _dimStack.push_back(Dimmed{eng::WeakRef<UIView>(uiView), _isClosable, _onDimClick});
    PlaceBelow(*uiView);
}

void BlockDim::TakeTapOf(size_t entry) {
    _isClosable = _dimStack[entry].isClosable;
    _onDimClick = _dimStack[entry].onDimClick;
    if (eng::Text* hint = _closeDesc.Get()) hint->GetGameObject()->SetActive(_isClosable);
}

void BlockDim::Hide() {
    GetGameObject()->SetActive(false);
}

void BlockDim::HandleUIClose(UIView* closingView) {
    DropDeadViews();
    if (_dimStack.empty()) return;
    if (_dimStack.back().view.Get() == closingView) {
        _dimStack.pop_back();
        if (_dimStack.empty()) {
            Hide();
            GetTransform().SetAsFirstSibling();
        } else {
            // The view now on top had its own tap behaviour; a tap must not go to the view that closed.
            TakeTapOf(_dimStack.size() - 1);
            PlaceBelow(*_dimStack.back().view.Get());
        }
        return;
    }
    // A view closing beneath the top leaves the dim where it is and the current tap settings in
    // force.
    RemoveUIFromStack(closingView);
}

void BlockDim::RemoveUIFromStack(UIView* uiView) {
    auto it = std::find_if(_dimStack.begin(), _dimStack.end(),
                           [&](const Dimmed& d) { return d.view.Get() == uiView; });
    if (it != _dimStack.end()) _dimStack.erase(it);
}

void BlockDim::DropDeadViews() {
    std::erase_if(_dimStack, [](const Dimmed& d) { return !d.view.IsAlive(); });
}

void BlockDim::PlaceBelow(UIView& view) {
    eng::Transform& dim = GetTransform();
    eng::Transform& target = view.GetTransform();
    if (dim.Parent() != target.Parent()) return;
    // With the dim at 0 and the view at 3, the dim goes to 2 and the view stays at 3; with the dim
    // at 5, it takes 3 and pushes the view to 4.
    const int viewIndex = target.GetSiblingIndex();
    // Taking the dim out first shifts every later sibling down by one.
    dim.SetSiblingIndex(dim.GetSiblingIndex() < viewIndex ? viewIndex - 1 : viewIndex);
}

void BlockDim::OnPointerClick(eng::PointerEventData&) {
    if (_isClosable && _onDimClick) _onDimClick();
}

std::vector<UIView*> BlockDim::DimmedViews() const {
    std::vector<UIView*> views;
    for (const Dimmed& d : _dimStack)
        if (UIView* view = d.view.Get()) views.push_back(view);
    return views;
}

} // namespace uimodule
