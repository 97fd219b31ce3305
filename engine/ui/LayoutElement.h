#pragma once
// Overrides the sizes an object asks of its parent's layout group, or takes it out of
// the layout. A negative value leaves that size to the object's other elements.
#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutIgnorer.h"

namespace engine {

class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return _ignore; }
    void SetIgnoreLayout(bool on) {
        _ignore = on;
        Relayout();
    }
    void SetMinSize(float width, float height) {
        _min[0] = width;
        _min[1] = height;
        Relayout();
    }
    void SetPreferredSize(float width, float height) {
        _preferred[0] = width;
        _preferred[1] = height;
        Relayout();
    }
    void SetFlexibleSize(float width, float height) {
        _flexible[0] = width;
        _flexible[1] = height;
        Relayout();
    }
    void SetLayoutPriority(int priority) {
        _priority = priority;
        Relayout();
    }

    float MinWidth() const override { return _min[0]; }
    float PreferredWidth() const override { return _preferred[0]; }
    float FlexibleWidth() const override { return _flexible[0]; }
    float MinHeight() const override { return _min[1]; }
    float PreferredHeight() const override { return _preferred[1]; }
    float FlexibleHeight() const override { return _flexible[1]; }
    int LayoutPriority() const override { return _priority; }

private:
    // The tree this element is in lays out again.
    void Relayout();
    bool _ignore = false;
    float _min[2] = {-1.0f, -1.0f};
    float _preferred[2] = {-1.0f, -1.0f};
    float _flexible[2] = {-1.0f, -1.0f};
    int _priority = 1;
};

} // namespace engine
