#pragma once
// Worker threads (web, outside services) hand work to the frame thread here; the frame
// loop drains it at the start of every frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far, in order; work posted while draining waits.
    static void Drain();
    static size_t Pending();

private:
    static std::mutex& Mutex();
    static std::vector<std::function<void()>>& Items();
};

} // namespace engine
