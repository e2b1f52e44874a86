#pragma once
/// Shared code of the horizontal and vertical layout groups: children in a row or column with spacing, sized
/// from their layout inputs when the group controls their size, stretched when it forces expansion.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { SetProperty(_spacing, spacing); }
    bool ChildForceExpandWidth() const { return _forceExpand[0]; }
    bool ChildForceExpandHeight() const { return _forceExpand[1]; }
    void SetChildForceExpandWidth(bool on) { SetProperty(_forceExpand[0], on); }
    void SetChildForceExpandHeight(bool on) { SetProperty(_forceExpand[1], on); }
    bool ChildControlWidth() const { return _controlSize[0]; }
    bool ChildControlHeight() const { return _controlSize[1]; }
    void SetChildControlWidth(bool on) { SetProperty(_controlSize[0], on); }
    void SetChildControlHeight(bool on) { SetProperty(_controlSize[1], on); }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;

    bool _vertical;
    float _spacing = 0;
    bool _forceExpand[2] = {true, true};
    bool _controlSize[2] = {true, true};
};

} // namespace eng
