#pragma once
// Contact and trigger callbacks. A component that implements this interface receives the
// events of every collider on its own object, after the physics step and before the frame
// update, whether the component is enabled or not.
namespace engine {

class Collider;
struct Collision;

class IContactHandler {
public:
    virtual ~IContactHandler() = default;

    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
};

} // namespace engine
