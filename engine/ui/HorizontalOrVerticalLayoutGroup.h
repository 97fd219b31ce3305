#pragma once
// Children in a row or a column, with spacing; optionally sized by the group from their
// minimum, preferred and flexible sizes, and stretched across the other axis.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) {
        _spacing = spacing;
        Relayout();
    }
    bool ChildControlWidth() const { return _controlSize[0]; }
    bool ChildControlHeight() const { return _controlSize[1]; }
    void SetChildControlWidth(bool on) {
        _controlSize[0] = on;
        Relayout();
    }
    void SetChildControlHeight(bool on) {
        _controlSize[1] = on;
        Relayout();
    }
    bool ChildForceExpandWidth() const { return _forceExpand[0]; }
    bool ChildForceExpandHeight() const { return _forceExpand[1]; }
    void SetChildForceExpandWidth(bool on) {
        _forceExpand[0] = on;
        Relayout();
    }
    void SetChildForceExpandHeight(bool on) {
        _forceExpand[1] = on;
        Relayout();
    }

protected:
    void CalcAlongAxis(int axis, bool vertical);
    void SetChildrenAlongAxis(int axis, bool vertical);

private:
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;

    float _spacing = 0.0f;
    bool _controlSize[2] = {true, true};
    bool _forceExpand[2] = {true, true};
};

} // namespace engine
