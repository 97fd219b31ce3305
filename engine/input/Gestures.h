#pragma once
// The gesture system: every registered recogniser sees every pointer of every frame, over
// UI or not. A recogniser registered with an owner is dropped once the owner is destroyed;
// a recogniser also unregisters itself when it is destroyed.
#include "engine/input/Pointer.h"

#include <vector>

namespace engine {

class Object;
class PanGesture;

class Gestures {
public:
    Gestures() = delete;

    static void Add(PanGesture* recogniser, const Object* owner = nullptr);
    static void Remove(PanGesture* recogniser);
    static bool Contains(const PanGesture* recogniser);
    static size_t Count();

    // Run by the input's event phase after the frame's pointers are known.
    static void Update(const std::vector<Pointer>& pointers);
};

} // namespace engine
