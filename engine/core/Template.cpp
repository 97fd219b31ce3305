/*
 * Lets the unique_ptr roots be destroyed where GameObject is a complete type.
 */
#include "engine/core/Template.h"

#include "engine/core/GameObject.h"

namespace engine {

Template::Template() = default;
Template::~Template() = default;

} // namespace engine
