#pragma once
namespace engine {

// What a component tells layout groups and fitters about the size it wants. A negative
// value means "no opinion"; the element with the highest priority on an object wins.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom up before the values are read, width first, then height.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return 0.0f; }
    virtual float PreferredWidth() const { return 0.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return 0.0f; }
    virtual float PreferredHeight() const { return 0.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }
};

} // namespace engine
