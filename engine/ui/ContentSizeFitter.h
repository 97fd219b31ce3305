#pragma once
// Sizes its own rectangle to what its content asks for (a list that grows with its rows).
#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutController.h"

namespace engine {

class ContentSizeFitter : public Behaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return _fit[0]; }
    FitMode VerticalFit() const { return _fit[1]; }
    void SetHorizontalFit(FitMode mode) {
        _fit[0] = mode;
        Relayout();
    }
    void SetVerticalFit(FitMode mode) {
        _fit[1] = mode;
        Relayout();
    }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool ControlsOwnSize() const override { return true; }

private:
    // The tree this fitter is in lays out again.
    void Relayout();
    void Fit(int axis);
    FitMode _fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace engine
