/*
 * Holds an object's layout overrides in per-axis arrays, index 0 for width and 1 for height, which
 * layout code reads through ILayoutElement. The setters share Set, which marks the layout dirty
 * when a value really changes. Enabling or disabling the component marks it too, since either
 * changes what the object contributes.
 */
#pragma once
/// Overrides an object's layout sizes (any value < 0 is left to the other components), or takes it out of its
/// parent's layout group altogether.
#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace eng {

class LayoutElement final : public Component, public ILayoutElement {
public:
    bool IgnoreLayout() const { return _ignore; }
    void SetIgnoreLayout(bool on);
    float MinWidth() const { return _min[0]; }
    float MinHeight() const { return _min[1]; }
    float PreferredWidth() const { return _preferred[0]; }
    float PreferredHeight() const { return _preferred[1]; }
    float FlexibleWidth() const { return _flexible[0]; }
    float FlexibleHeight() const { return _flexible[1]; }
    void SetMinWidth(float v) { Set(_min[0], v); }
    void SetMinHeight(float v) { Set(_min[1], v); }
    void SetPreferredWidth(float v) { Set(_preferred[0], v); }
    void SetPreferredHeight(float v) { Set(_preferred[1], v); }
    void SetFlexibleWidth(float v) { Set(_flexible[0], v); }
    void SetFlexibleHeight(float v) { Set(_flexible[1], v); }

    float MinSize(int axis) const override { return _min[axis]; }
    float PreferredSize(int axis) const override { return _preferred[axis]; }
    float FlexibleSize(int axis) const override { return _flexible[axis]; }
    // Above the interface's default of 0, which the layout groups keep, so a size set here beats a
    // group's own on the same object.
    int LayoutPriority() const override { return 1; }

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
    bool WantsUpdate() const override { return false; }

private:
    void Set(float& field, float v);
    void MarkDirty();

    bool _ignore = false;
    // Negative means no opinion, so a new component overrides nothing; 0 is a real value and does
    // override.
    float _min[2] = {-1, -1};
    float _preferred[2] = {-1, -1};
    float _flexible[2] = {-1, -1};
};

} // namespace eng
