#pragma once
// Array shuffles and copies without an element.
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

class HvArrayExtensions {
public:
    HvArrayExtensions() = delete;

    // Fisher-Yates in place with a new time-seeded generator per call.
    template <class T> static std::vector<T>& RandomSelf(std::vector<T>& array);
    // The same from a given seed: the same seed gives the same order.
    template <class T> static std::vector<T>& RandomSelf(std::vector<T>& array, std::uint32_t seed);
    // A shuffled copy; the input is unchanged.
    template <class T> static std::vector<T> Random(const std::vector<T>& array);
    template <class T> static std::vector<T> Random(const std::vector<T>& array, std::uint32_t seed);
    // An index outside the array gives an unchanged copy.
    template <class T> static std::vector<T> RemoveAt(const std::vector<T>& array, int index);
    // The enabled components, in order; null entries dropped.
    template <class T> static std::vector<T*> RemoveDisable(const std::vector<T*>& array);

private:
    // Uniform below `bound` by rejection, so the order depends on the seed alone.
    static std::uint32_t Below(std::mt19937& generator, std::uint32_t bound) {
        std::uint32_t limit = static_cast<std::uint32_t>(-bound) % bound;
        for (;;) {
            std::uint32_t draw = static_cast<std::uint32_t>(generator());
            if (draw >= limit) return draw % bound;
        }
    }
};

template <class T> std::vector<T>& HvArrayExtensions::RandomSelf(std::vector<T>& array) {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return RandomSelf(array, static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

template <class T> std::vector<T>& HvArrayExtensions::RandomSelf(std::vector<T>& array, std::uint32_t seed) {
    std::mt19937 generator(seed);
    for (size_t n = array.size(); n > 1; --n) {
        size_t k = Below(generator, static_cast<std::uint32_t>(n));
        std::swap(array[n - 1], array[k]);
    }
    return array;
}

template <class T> std::vector<T> HvArrayExtensions::Random(const std::vector<T>& array) {
    std::vector<T> copy = array;
    RandomSelf(copy);
    return copy;
}

template <class T> std::vector<T> HvArrayExtensions::Random(const std::vector<T>& array, std::uint32_t seed) {
    std::vector<T> copy = array;
    RandomSelf(copy, seed);
    return copy;
}

template <class T> std::vector<T> HvArrayExtensions::RemoveAt(const std::vector<T>& array, int index) {
    std::vector<T> copy = array;
    if (index >= 0 && static_cast<size_t>(index) < copy.size()) copy.erase(copy.begin() + index);
    return copy;
}

template <class T> std::vector<T*> HvArrayExtensions::RemoveDisable(const std::vector<T*>& array) {
    static_assert(std::is_base_of_v<engine::Component, T>, "RemoveDisable takes components");
    std::vector<T*> out;
    for (T* item : array) {
        if (!item) continue;
        if constexpr (std::is_base_of_v<engine::Behaviour, T>) {
            if (!item->Enabled()) continue;
        } else if (auto* behaviour = dynamic_cast<engine::Behaviour*>(item);
                   behaviour && !behaviour->Enabled()) {
            continue;
        }
        out.push_back(item);
    }
    return out;
}
