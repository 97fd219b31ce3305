#pragma once
// The body of a sequence: child tweens at fixed places on one timeline. Moving forwards
// it steps the children in the order of their start, backwards in reverse, so that each
// child captures its start values when the timeline first reaches it.
#include "engine/animation/tween/TweenCore.h"

#include <memory>
#include <vector>

namespace engine {

class SequenceTween final : public TweenCore {
public:
    SequenceTween();

    // The child's place: `start` seconds into the timeline. Takes ownership.
    void Place(std::unique_ptr<TweenCore> child, double start);
    void ExtendTo(double end);
    double Cursor() const { return _cursor; }
    double LastStart() const { return _lastStart; }

    bool TargetLost() const override;
    void ForEachChild(const std::function<void(TweenCore&)>& visit) override;

protected:
    void Capture() override {}
    void Apply(const TweenProgress& p) override;

private:
    struct Entry {
        std::unique_ptr<TweenCore> tween;
        double start = 0.0;
        double last = 0.0;
        bool visited = false;
    };
    void RenderSpan(double from, double to);
    void Rewind();

    std::vector<Entry> _entries; // by start
    double _cursor = 0.0;
    double _lastStart = 0.0;
    double _last = 0.0;
    int _lastCycle = 0;
    bool _rendered = false;
};

} // namespace engine
