/*
 * A locked list of callables that other threads append to and one caller empties and runs; the
 * lock covers the list only, not the running of the work.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <exception>

namespace engine {

std::mutex& MainThreadQueue::Mutex() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& MainThreadQueue::Items() {
    static std::vector<std::function<void()>> items;
    return items;
}

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(Mutex());
    Items().push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(Mutex());
        // Swapping empties the shared list under the lock, so running work can call Post without
        // deadlocking on the non-recursive mutex.
        batch.swap(Items());
    }
    for (auto& work : batch) {
        try {
            if (work) work();
        } catch (const std::exception& e) {
            Log::Error(std::string("[MainThread] posted work failed: ") + e.what());
        }
    }
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(Mutex());
    return Items().size();
}

} // namespace engine
