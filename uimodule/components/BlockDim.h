#pragma once
/// The views' shared dim layer: one full-screen tinted image that a dimmed view places directly under itself
/// while it is open. It takes every touch that reaches it, may close the top view on a tap, and keeps a stack
/// of the dimmed views so that it moves under the next one, or hides, as they close.
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace eng {
class Image;
class RectTransform;
class Text;
} // namespace eng

namespace uimodule {

class UIView;

class BlockDim final : public eng::Component, public eng::IPointerClickHandler {
public:
    static constexpr std::string_view TYPE_NAME = "BlockDim";

    eng::Color dimColor{0, 0, 0, 0.9f};

    /// Keeps the tap callback and whether a tap may run it.
    void SetDimClickCallback(bool isClosable, std::function<void()> callback);
    /// Shows the dim directly under the view and makes the view the top of the stack (once).
    void Show(UIView* uiView);
    /// Deactivates the dim; the stack stays.
    void Hide();
    /// Takes a closing view off the stack: under the new top when it was the top (its tap then does what that
    /// view set up), hidden when none is left.
    void HandleUIClose(UIView* closingView);
    /// Runs the callback when closing is allowed; the touch is taken either way.
    void OnPointerClick(eng::PointerEventData& data) override;

    /// The dimmed views, the top last (tests).
    std::vector<UIView*> DimmedViews() const;

protected:
    bool WantsUpdate() const override { return false; }

private:
    void Initialized();
    void RemoveUIFromStack(UIView* uiView);
    void DropDeadViews();
    /// Moves the dim to sit directly below the view among their shared siblings.
    void PlaceBelow(UIView& view);
    /// The tap behaviour of the top view, and its close hint.
    void TakeTapOf(size_t entry);

    /// A dimmed view with what a tap on the dim does while it is the top.
    struct Dimmed {
        eng::WeakRef<UIView> view;
        bool isClosable = false;
        std::function<void()> onDimClick;
    };

    eng::WeakRef<eng::Image> _dimImage;
    std::function<void()> _onDimClick;
    bool _isClosable = false;
    eng::WeakRef<eng::RectTransform> _dimRect;
    std::vector<Dimmed> _dimStack;
    bool _isInit = false;
    /// The first text among the dim's children: a hint shown only when a tap may close.
    eng::WeakRef<eng::Text> _closeDesc;
};

} // namespace uimodule
