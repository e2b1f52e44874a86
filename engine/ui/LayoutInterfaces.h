#pragma once
/// What layout code asks of components: size inputs (elements) and size setters (groups and fitters).
namespace eng {

/// Supplies minimum, preferred and flexible sizes per axis (0 x, 1 y); a negative value means "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Computes the inputs for an axis; children's inputs are ready when this runs.
    virtual void CalculateLayoutInput(int axis) {}
    virtual float MinSize(int axis) const { return -1; }
    virtual float PreferredSize(int axis) const { return -1; }
    virtual float FlexibleSize(int axis) const { return -1; }
    /// Among components of one object, the highest priority with an opinion wins.
    virtual int LayoutPriority() const { return 0; }
};

/// Sets sizes and positions along an axis: of the children (groups) or of its own object (fitters).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(int axis) = 0;
    /// Self controllers run before the groups of their object.
    virtual bool ControlsSelf() const { return false; }
    /// Groups make their object a link in a chain of layout roots.
    virtual bool IsLayoutGroup() const { return false; }
};

} // namespace eng
