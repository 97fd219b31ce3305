#pragma once
// Contact and trigger callbacks. A component that implements this interface receives the
// events of every collider on its own object, after the physics step and before the frame
// update, whether the component is enabled or not.
#include <cstdint>

namespace engine {

class Collider;
struct Collision;

class IContactHandler {
public:
    IContactHandler() { ++_generation; }
    IContactHandler(const IContactHandler&) { ++_generation; }
    IContactHandler& operator=(const IContactHandler&) = default;
    virtual ~IContactHandler() { ++_generation; }

    // Moves on whenever a handler is made or destroyed: until it does, no object has gained
    // or lost one, and the physics world trusts what it found out last.
    static uint64_t Generation() { return _generation; }

    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

private:
    static inline uint64_t _generation = 0;
};

} // namespace engine
