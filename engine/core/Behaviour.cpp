/*
 * Changes a behaviour's enabled flag and then has the Runtime refresh it; setting the value it
 * already has does nothing.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

const auto reg = Reflect<Behaviour>("Behaviour").Base<Component>();

} // namespace

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    GameObject::Revise();
    Runtime::RefreshEnabled(this);
}

} // namespace engine
