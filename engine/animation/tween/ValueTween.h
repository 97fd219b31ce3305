#pragma once
// A tween of one value read and written through accessors: floats, vectors, colours.
#include "engine/animation/tween/TweenCore.h"

#include <functional>
#include <utility>

namespace engine {

template <class T> class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // `mix(a, b, f)` is a + (b - a) f without clamping, so back and elastic eases overshoot.
    using Mixer = T (*)(const T&, const T&, float);

    ValueTween(Getter get, Setter set, T end, Mixer mix)
        : _get(std::move(get)), _set(std::move(set)), _end(end), _mix(mix) {}

protected:
    void Capture() override { _start = _get(); }
    void Apply(const TweenProgress& p) override {
        _set(_mix(_start, _end, p.eased + static_cast<float>(p.increments)));
    }

private:
    Getter _get;
    Setter _set;
    T _start{};
    T _end;
    Mixer _mix;
};

} // namespace engine
