#pragma once
#include <chrono>

namespace engine {

// Where frame times come from. Tests and --fixed-dt drive a VirtualClock.
class IClock {
public:
    virtual ~IClock() = default;
    virtual double Now() const = 0; // seconds, monotonic
};

class SystemClock final : public IClock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class VirtualClock final : public IClock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }
    void Set(double now) { _now = now; }

private:
    double _now = 0.0;
};

} // namespace engine
